// A modal window over the others of its thread, as the settings dialog stands over Explorer's.
#include <gtest/gtest.h>

#include "support/win32/WindowDriving.h"
#include "support/win32/WindowThread.h"
#include "ui/Modal.h"

namespace fernstow::test {
namespace {

HWND TopLevel(const wchar_t* title) {
  return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

TEST(Modal, DisablesTheThreadsOtherWindowsUntilItCloses) {
  std::atomic<HWND> explorer = nullptr, hidden = nullptr, modal = nullptr;
  std::atomic<bool> enabledAfter = false;
  WindowThread thread([&] {
    explorer = TopLevel(L"explorer");
    hidden = CreateWindowExW(0, L"STATIC", L"hidden", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                             nullptr);
    modal = CreateWindowExW(0, L"STATIC", L"modal", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                            nullptr);
    ui::RunModal(modal);
    enabledAfter = IsWindowEnabled(explorer);
    DestroyWindow(explorer);
    DestroyWindow(hidden);
  });
  ASSERT_TRUE(WaitFor([&] { return modal && IsWindowVisible(modal); }));
  EXPECT_FALSE(IsWindowEnabled(explorer));
  EXPECT_TRUE(IsWindowEnabled(modal));
  EXPECT_TRUE(IsWindowEnabled(hidden)) << "a hidden window takes no input and is left alone";
  PostMessageW(modal, WM_CLOSE, 0, 0);
  thread.Join();
  EXPECT_TRUE(enabledAfter);
}

}  // namespace
}  // namespace fernstow::test
