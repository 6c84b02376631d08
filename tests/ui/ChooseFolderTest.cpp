// The shell's folder browser as the settings dialog opens it for the backup folder, driven through
// its tree as a user picks a folder.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "lang/Korean.h"
#include "platform/win32/Owned.h"
#include "platform/win32/WinString.h"
#include "support/TempFolder.h"
#include "support/win32/FolderBrowser.h"
#include "support/win32/WindowDriving.h"
#include "support/win32/WindowThread.h"
#include "ui/SelectDir.h"

namespace fernstow::test {
namespace {

// ChooseFolder called on a thread of its own, over a window of that thread, as the settings
// dialog calls it; the browser found and driven from the test's thread.
class Browsing {
 public:
  Browsing()
      : thread_([this] {
          owner_ = CreateWindowExW(0, L"STATIC", L"settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                   nullptr, nullptr, nullptr);
          result_ = ui::ChooseFolder(owner_);
          ownerEnabledAfter_ = IsWindowEnabled(owner_);
          DestroyWindow(owner_);
        }),
        dialog_(WaitForWindow(thread_.Id(), L"#32770")),
        tree_(FindWindowExW(dialog_, nullptr, WC_TREEVIEWW, nullptr)) {}
  // A test that failed half-way leaves no browser open.
  ~Browsing() {
    if (IsWindow(dialog_)) PostMessageW(dialog_, WM_COMMAND, IDCANCEL, 0);
  }
  Browsing(const Browsing&) = delete;
  Browsing& operator=(const Browsing&) = delete;

  HWND Dialog() const { return dialog_; }
  HWND Owner() const { return owner_; }
  HTREEITEM Selected() const { return Next(tree_, nullptr, TVGN_CARET); }
  HTREEITEM Desktop() const { return Next(tree_, nullptr, TVGN_ROOT); }
  bool OkEnabled() const { return IsWindowEnabled(GetDlgItem(dialog_, IDOK)); }

  bool Select(const TreePath& path) { return SelectInBrowser(dialog_, path); }
  void Click(int button) {
    PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog_, button)));
  }
  void Post(UINT message, WPARAM wParam) { PostMessageW(dialog_, message, wParam, 0); }
  // What ChooseFolder returned, once the browser closed.
  std::string Result() {
    thread_.Join();
    return result_;
  }
  bool OwnerEnabledAfter() {
    thread_.Join();
    return ownerEnabledAfter_;
  }

 private:
  std::atomic<HWND> owner_ = nullptr;
  std::string result_;
  bool ownerEnabledAfter_ = false;
  WindowThread thread_;
  HWND dialog_;
  HWND tree_;
};

std::vector<HWND> VisibleChildren(HWND dialog, const wchar_t* className) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child) && ClassOf(child) == className) found.push_back(child);
  return found;
}

TEST(ChooseFolder, ShowsTheClassicTreeOverItsOwnerWithTheTitleAboveIt) {
  Browsing browsing;
  ASSERT_TRUE(browsing.Dialog());
  EXPECT_EQ(GetWindow(browsing.Dialog(), GW_OWNER), browsing.Owner());
  EXPECT_FALSE(IsWindowEnabled(browsing.Owner())) << "the browser is modal over its owner";
  // The title stands above the tree; the caption is the system's own ("폴더 탐색" under Wine).
  const std::vector<HWND> texts = VisibleChildren(browsing.Dialog(), L"Static");
  EXPECT_TRUE(
      std::ranges::any_of(texts, [](HWND text) { return WindowText(text) == platform::Wide(ko::kChooseFolderTitle); }));
  // Wine shows an edit box only in the new-style browser; Windows in the classic one too.
  EXPECT_TRUE(VisibleChildren(browsing.Dialog(), L"Edit").empty()) << "no edit box";
  std::vector<int> buttons;
  for (HWND button : VisibleChildren(browsing.Dialog(), L"Button")) buttons.push_back(GetDlgCtrlID(button));
  EXPECT_EQ(buttons, (std::vector<int>{IDOK, IDCANCEL})) << "no new-folder button";
  browsing.Click(IDCANCEL);
  EXPECT_TRUE(browsing.OwnerEnabledAfter());
}

TEST(ChooseFolder, ReturnsThePickedFoldersFullPath) {
  const TempFolder temp;
  const std::vector<std::string> folders = {
      "C:\\",                              // a drive's root keeps its backslash
      "Z:\\",                              // the drive Wine maps to the Unix root
      temp.MakeFolder("백업 폴더"),        // a Korean name, deep in the temp folder
      temp.MakeFolder("Tiếng Việt 폴더"),  // a name the Korean ANSI code page cannot write
  };
  const ShellNames names;
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    Browsing browsing;
    ASSERT_TRUE(browsing.Dialog());
    ASSERT_TRUE(browsing.Select(names.To(FsPath(folder))));
    browsing.Click(IDOK);
    EXPECT_EQ(browsing.Result(), folder);
  }
}

TEST(ChooseFolder, ReturnsNothingWhenCancelledOrClosed) {
  const struct {
    const char* how;
    UINT message;
    WPARAM wParam;
  } closings[] = {
      {"Cancel", WM_COMMAND, IDCANCEL},
      {"closed", WM_CLOSE, 0},
      {"closed from the system menu", WM_SYSCOMMAND, SC_CLOSE},
  };
  const ShellNames names;
  for (const auto& closing : closings) {
    SCOPED_TRACE(closing.how);
    Browsing browsing;
    ASSERT_TRUE(browsing.Dialog());
    ASSERT_TRUE(browsing.Select(names.To("C:\\")));
    browsing.Post(closing.message, closing.wParam);
    EXPECT_EQ(browsing.Result(), "");
  }
}

TEST(ChooseFolder, StartsAfreshEachTime) {
  const TempFolder temp;
  const std::string first = temp.MakeFolder("첫 번째");
  const ShellNames names;
  {
    Browsing browsing;
    ASSERT_TRUE(browsing.Dialog());
    ASSERT_TRUE(browsing.Select(names.To(FsPath(first))));
    browsing.Click(IDOK);
    ASSERT_EQ(browsing.Result(), first);
  }
  Browsing again;
  ASSERT_TRUE(again.Dialog());
  const HTREEITEM atOpening = again.Selected();
  EXPECT_TRUE(atOpening == nullptr || atOpening == again.Desktop())
      << "the browser starts at the top, not at " << first;
  ASSERT_TRUE(again.Select(names.To("C:\\")));
  again.Click(IDOK);
  EXPECT_EQ(again.Result(), "C:\\");
}

TEST(ChooseFolder, CannotConfirmAVirtualFolder) {
  const ShellNames names;
  // As Wine's browser lists them; Windows may list the control panel on the desktop instead.
  const std::vector<TreePath> virtualFolders = {
      {names.OfSpecial(CSIDL_DRIVES)},
      {names.OfSpecial(CSIDL_DRIVES), names.OfSpecial(CSIDL_CONTROLS)},
      {names.OfSpecial(CSIDL_BITBUCKET)},
  };
  Browsing browsing;
  ASSERT_TRUE(browsing.Dialog());
  for (const TreePath& folder : virtualFolders) {
    SCOPED_TRACE(platform::Narrow(folder.back()));
    ASSERT_TRUE(browsing.Select(names.To("C:\\")));
    EXPECT_TRUE(browsing.OkEnabled());
    ASSERT_TRUE(browsing.Select(folder));
    EXPECT_FALSE(browsing.OkEnabled());
  }
  browsing.Click(IDCANCEL);
  EXPECT_EQ(browsing.Result(), "");
}

}  // namespace
}  // namespace fernstow::test
