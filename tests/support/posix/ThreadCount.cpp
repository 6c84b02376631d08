#include "../ThreadCount.h"

#include <filesystem>

namespace fernstow::test {

std::size_t ThreadCount() {
  std::size_t count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) count += task.is_directory() ? 1 : 0;
  return count;
}

}  // namespace fernstow::test
