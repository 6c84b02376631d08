// Backups side by side: each job runs on a thread of its own, so that two backups started from
// one shell thread grow their archives at once, a dialog of that thread never holds one up, and
// their windows open cascaded, not one on top of the other.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>

#include "Module.h"
#include "OwnSettings.h"
#include "ShellThread.h"
#include "support/TempFolder.h"
#include "support/win32/WindowDriving.h"
#include "ui/FormSetup.h"
#include "ui/FormZip.h"

namespace fernstow::test {
namespace {

using ui::TFormZip;

std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The bytes of the archives a folder holds, finished or still being written.
std::uintmax_t ArchiveBytes(const std::string& folder) {
  std::uintmax_t bytes = 0;
  std::error_code ignored;  // a temporary archive may take its name between listing and asking
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(folder), ignored))
    if (entry.path().extension() == ".part" || entry.path().extension() == ".zip") bytes += entry.file_size(ignored);
  return bytes;
}

class SideBySide : public testing::Test, protected OwnSettings {
 protected:
  // Each project in a folder of its own, where its archive goes: their sizes can be told apart.
  SideBySide() {
    SetBackupDir("");
    for (unsigned i = 0; i < 4; ++i) {
      work_.Write("A/Alpha/noise" + std::to_string(i) + ".bin", Noise(6 << 20, i));
      work_.Write("B/Beta/noise" + std::to_string(i) + ".bin", Noise(6 << 20, 10 + i));
    }
  }
  std::string At(const std::string& relative) const { return Utf8(FsPath(work_.Path(relative)).make_preferred()); }

  TempFolder work_;
};

TEST_F(SideBySide, TwoBackupsFromOneThreadGrowAtOnce) {
  ShellThread shell({{{At("A/Alpha")}, 1}, {{At("B/Beta")}, 1}});
  ASSERT_TRUE(WaitFor([&] { return ThreadWindows(shell.Id(), TFormZip::kClassName).size() == 2 || shell.Ended(); }));
  const std::vector<HWND> windows = ThreadWindows(shell.Id(), TFormZip::kClassName);
  ASSERT_EQ(windows.size(), 2u);
  RECT first, second;
  GetWindowRect(windows[0], &first);
  GetWindowRect(windows[1], &second);
  EXPECT_NE(first.left, second.left);
  EXPECT_NE(first.top, second.top);
  EXPECT_EQ(std::abs(first.left - second.left), std::abs(first.top - second.top)) << "cascaded down and right";

  // Sampled as they run: one interval in which both archives grew is enough to show it.
  int bothGrew = 0, samples = 0;
  std::uintmax_t alpha = ArchiveBytes(At("A")), beta = ArchiveBytes(At("B"));
  WaitFor([&] {
    Sleep(20);
    const std::uintmax_t a = ArchiveBytes(At("A")), b = ArchiveBytes(At("B"));
    ++samples;
    if (a > alpha && b > beta) ++bothGrew;
    alpha = a;
    beta = b;
    return ThreadWindows(shell.Id(), TFormZip::kClassName).empty();
  });
  std::cout << bothGrew << " of " << samples << " samples saw both archives grow\n";
  EXPECT_GT(bothGrew, 0);
  EXPECT_EQ(shell.Join().size(), 2u);
  EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
}

// The settings dialog opened from the same shell thread while a backup runs: the backup goes on
// while the dialog waits for the user. Once the dialog shows over a backup still running, its
// archive is sampled until it has grown, or the backup has ended; a backup held up by the dialog
// does neither until the dialog closes, and only it reaches the wait's bound. The backup is big
// enough to outlast the dialog's opening on a busy machine.
TEST_F(SideBySide, ABackupGrowsWhileTheSettingsDialogIsOpen) {
  for (unsigned i = 0; i < 16; ++i) work_.Write("A/Alpha/more" + std::to_string(i) + ".bin", Noise(8 << 20, 20 + i));
  ShellThread shell({{{At("A/Alpha")}, 1}});
  ASSERT_TRUE(WaitFor([&] { return ArchiveBytes(At("A")) > 0 || shell.Ended(); }));
  shell.PickLater({{At("A/Alpha")}, 0});
  const HWND dialog = WaitForWindow(shell.Id(), ui::TFormSetup::kClassName);
  ASSERT_TRUE(dialog);
  const std::uintmax_t opened = ArchiveBytes(At("A"));
  const auto running = [&] { return !ThreadWindows(shell.Id(), TFormZip::kClassName).empty(); };
  EXPECT_TRUE(running()) << "the backup ended before the dialog opened: it is too small to show anything";
  EXPECT_TRUE(WaitFor([&] { return ArchiveBytes(At("A")) > opened || !running(); }))
      << "the archive stayed at " << opened << " bytes while the dialog was open";
  EXPECT_TRUE(IsWindowVisible(dialog));
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(shell.Join().size(), 1u);
  EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace fernstow::test
