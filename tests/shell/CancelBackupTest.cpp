// Stopping a backup from its progress window, by the Cancel button and by Escape, as a user does
// once a backup of a large tree has started: the window closes, and nothing of the backup stays.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Module.h"
#include "OwnSettings.h"
#include "ShellThread.h"
#include "support/TempFolder.h"
#include "support/win32/WindowDriving.h"
#include "ui/FormZip.h"

namespace fernstow::test {
namespace {

using ui::TFormZip;

enum class Press { Button, Escape };

// The names of the files a folder holds, hidden ones included.
std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(folder)))
    if (entry.is_regular_file()) names.push_back(Utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// Archives of earlier days, and their bytes.
const std::map<std::string, std::string> kEarlier = {{"Alpha_20200101.zip", "an earlier archive"},
                                                     {"Alpha_20200102-1.zip", "another one"}};

class CancelBackup : public testing::Test, protected OwnSettings {
 protected:
  CancelBackup() {
    SetBackupDir("");
    for (const auto& [name, bytes] : kEarlier) work_.Write(name, bytes);
  }

  // Starts a backup of Alpha, stops it as the user does once it is under way, and returns how
  // long the window took to go after the key or the click.
  std::chrono::milliseconds StopOnce(Press press) {
    ShellThread shell({{{Utf8(FsPath(work_.Path("Alpha")).make_preferred())}, 1}});
    const HWND window = WaitForWindow(shell.Id(), TFormZip::kClassName);
    EXPECT_TRUE(window) << "no progress window";
    const HWND memo = FindWindowExW(window, nullptr, L"EDIT", nullptr);
    const HWND bar = FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr);
    EXPECT_TRUE(WaitFor([&] {
      return !IsWindow(window) || GetWindowTextLengthW(memo) > 0 || SendMessageW(bar, PBM_GETPOS, 0, 0) > 0;
    }));
    EXPECT_TRUE(IsWindow(window)) << "the backup ended before it could be stopped";
    const auto pressed = std::chrono::steady_clock::now();
    if (press == Press::Button) {
      PostMessageW(Descendant(window, TFormZip::kCancel), BM_CLICK, 0, 0);
    } else {
      GUITHREADINFO focus{};
      focus.cbSize = sizeof focus;
      GetGUIThreadInfo(shell.Id(), &focus);
      PostMessageW(focus.hwndFocus ? focus.hwndFocus : window, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
    EXPECT_EQ(shell.Join().size(), 1u);
    EXPECT_EQ(FileNames(work_.Path()), (std::vector<std::string>{"Alpha_20200101.zip", "Alpha_20200102-1.zip"}))
        << "an archive was left behind";
    for (const auto& [name, bytes] : kEarlier) EXPECT_EQ(ReadFile(work_.Path(name)), bytes) << name;
    EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
    return took;
  }

  void StopByBoth(const char* what) {
    for (Press press : {Press::Button, Press::Escape}) {
      const std::chrono::milliseconds took = StopOnce(press);
      std::cout << what << ", stopped by " << (press == Press::Button ? "the Cancel button" : "Escape")
                << ": the window went " << took.count() << " ms after the press\n";
      RecordProperty(std::string(what) + (press == Press::Button ? " button ms" : " escape ms"),
                     static_cast<int>(took.count()));
    }
  }

  TempFolder work_;
};

TEST_F(CancelBackup, ManySmallFiles) {
  for (int i = 0; i < 20000; ++i)
    work_.Write("Alpha/d" + std::to_string(i / 1000) + "/f" + std::to_string(i) + ".txt", "x");
  StopByBoth("20,000 small files");
}

// A sparse file: a gigabyte on disk at once, compressed for seconds.
TEST_F(CancelBackup, OneBigFile) {
  work_.Write("Alpha/small.txt", "small");
  std::filesystem::resize_file(FsPath(work_.Write("Alpha/big.bin")), std::uintmax_t{1} << 30);
  StopByBoth("a 1 GiB file");
}

}  // namespace
}  // namespace fernstow::test
