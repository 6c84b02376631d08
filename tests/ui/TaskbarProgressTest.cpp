// The task bar button's progress: asked of the shell's task bar list on a thread with COM, as the
// progress window's thread in Explorer has; where the system has no task bar list, the window goes
// on without it.
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include "ui/TaskbarProgress.h"

namespace fernstow::test {
namespace {

using ui::TaskbarProgress;

// A top-level window of the calling thread, for the task bar to show a button of.
struct Window {
  HWND window = CreateWindowExW(0, L"STATIC", L"Fernstow", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  ~Window() { DestroyWindow(window); }
};

TEST(TaskbarProgress, WithCOMTheTaskbarListTakesTheProgress) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    Window shown;
    TaskbarProgress progress(shown.window);
    if (!progress.Available()) {
      CoUninitialize();
      GTEST_SKIP() << "this system (Wine) has no task bar list (CLSID_TaskbarList, ITaskbarList3): the progress "
                      "window shows its progress without the task bar";
    }
    // Every state the progress window asks for, from the walk to a failure.
    progress.Show(0, 0);
    progress.Show(1, 20000);
    progress.Show(20000, 20000);
    progress.Failed();
  }
  CoUninitialize();
}

}  // namespace
}  // namespace fernstow::test
