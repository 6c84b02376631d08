#include "ThreadCount.h"

#include <chrono>
#include <thread>

namespace fernstow::test {

bool ThreadsComeDownTo(std::size_t count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ThreadCount() > count) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace fernstow::test
