#include "WindowThread.h"

#include <ole2.h>

#include "WindowDriving.h"

namespace fernstow::test {

WindowThread::WindowThread(std::function<void()> run)
    : thread_([this, run = std::move(run)] {
        OleInitialize(nullptr);
        id_ = GetCurrentThreadId();
        run();
        OleUninitialize();
        ended_ = true;
      }) {
  WaitFor([this] { return id_ != 0; });
}

WindowThread::~WindowThread() { Join(); }

void WindowThread::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace fernstow::test
