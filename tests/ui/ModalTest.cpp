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

// A window that EndModal closes when it is sent WM_APP, noting whether its owner could take the
// activation at the moment it went.
std::atomic<HWND> owner = nullptr;
std::atomic<int> ownerEnabledAsItWent = -1;

LRESULT CALLBACK Ending(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) ui::EndModal(window);
  if (message == WM_DESTROY) ownerEnabledAsItWent = IsWindowEnabled(owner);
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(Modal, EndModalEnablesTheOthersBeforeTheWindowGoes) {
  std::atomic<HWND> modal = nullptr;
  WindowThread thread([&] {
    owner = TopLevel(L"owner");
    const HWND window =
        CreateWindowExW(0, L"STATIC", L"modal", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, owner, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Ending));
    modal = window;
    ui::RunModal(window);
    DestroyWindow(owner);
  });
  ASSERT_TRUE(WaitFor([&] { return modal && IsWindowVisible(modal); }));
  PostMessageW(modal, WM_APP, 0, 0);
  thread.Join();
  EXPECT_EQ(ownerEnabledAsItWent, TRUE);
}

}  // namespace
}  // namespace fernstow::test
