#pragma once
// Waiting for other threads while the caller's stays responsive: long work takes a callback that
// it calls often on the caller's thread, even while it waits, so that the caller may let its user
// interface breathe, or give the work up by throwing from it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace fernstow {

// Called between small steps of long work, on the thread that asked for the work; may throw.
using Busy = std::function<void()>;

// How long a wait goes without calling its Busy.
inline constexpr std::chrono::milliseconds kBusyEvery{10};

// Waits on `changed` with `lock` held until `done` is true, calling `busy`, when set, every
// kBusyEvery with the lock let go.
template <typename Done>
void BusyWait(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, Done done, const Busy& busy) {
  if (!busy) return changed.wait(lock, done);
  while (!changed.wait_for(lock, kBusyEvery, done)) {
    lock.unlock();
    busy();
    lock.lock();
  }
}

}  // namespace fernstow
