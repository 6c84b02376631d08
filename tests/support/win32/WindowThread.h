#pragma once
// A thread of its own for windows under test, as the shell's user-interface thread: a
// single-threaded COM apartment, the windows' messages let through by what runs on it.
#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

namespace fernstow::test {

class WindowThread {
 public:
  // Starts `run` on the thread and returns once the thread is there.
  explicit WindowThread(std::function<void()> run);
  ~WindowThread();
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  DWORD Id() const { return id_; }
  bool Ended() const { return ended_; }
  // Waits for `run` to return.
  void Join();

 private:
  std::atomic<DWORD> id_ = 0;
  std::atomic<bool> ended_ = false;
  std::thread thread_;
};

}  // namespace fernstow::test
