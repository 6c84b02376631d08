#include "WorkerThreads.h"

#include <system_error>

namespace fernstow {

WorkerThreads::WorkerThreads(unsigned count, const std::function<void(unsigned)>& work) {
  threads_.reserve(count);
  try {
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back(work, i);
  } catch (const std::system_error&) {
    // No more threads to be had: those started do the work, or the owner's thread does it all.
  }
}

WorkerThreads::~WorkerThreads() {
  for (std::thread& thread : threads_) thread.join();
}

}  // namespace fernstow
