#pragma once
// A fixed set of threads for work that can also be done without them: those the system cannot
// start are done without, and every one started is joined when the set goes.
#include <functional>
#include <thread>
#include <vector>

namespace fernstow {

class WorkerThreads {
 public:
  // Starts up to `count` threads, thread i running `work(i)`.
  WorkerThreads(unsigned count, const std::function<void(unsigned)>& work);
  // Waits for every thread: its owner has told them to stop before.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  bool None() const { return threads_.empty(); }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace fernstow
