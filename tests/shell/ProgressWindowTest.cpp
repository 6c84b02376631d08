// Backups from the menu to the archive: the handler picked on a shell thread, the progress window
// running the job, what the window shows and what the archive holds.
#include "ShellThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>

#include "Module.h"
#include "OwnSettings.h"
#include "lang/Korean.h"
#include "platform/SealedPassword.h"
#include "platform/win32/WinString.h"
#include "settings/Settings.h"
#include "support/ArchiveCheck.h"
#include "support/TempFolder.h"
#include "support/Unreadable.h"
#include "ui/FormZip.h"
#include "zip/ZipArc.h"

namespace fernstow::test {
namespace {

std::string Noise(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// The names of the files an archive holds, in the order stored.
std::vector<std::wstring> StoredFiles(const std::string& archive) {
  TZipArc arc;
  arc.Open(archive);
  std::vector<std::wstring> names;
  for (int i = 0; i < arc.Entries().Count(); ++i)
    if (!arc.Entries()[i].IsFolder) names.push_back(platform::Wide(arc.Entries()[i].Name()));
  return names;
}

// Log lines as archive names: the log shows Windows separators.
std::vector<std::wstring> AsEntryNames(std::vector<std::wstring> lines) {
  for (std::wstring& line : lines) std::replace(line.begin(), line.end(), L'\\', L'/');
  return lines;
}

// Each test has a settings file of its own and a folder of projects; the module stays loaded in
// this process so that the test can ask it, once the shell thread has ended, whether it may go.
class ProgressWindow : public testing::Test, protected OwnSettings {
 protected:
  ProgressWindow() : module_(LoadLibraryW(ModuleFile().c_str())) {
    work_.Write("Alpha/src/main.cpp", "int main() {}\n");
    work_.Write("Alpha/한글 폴더/이름.txt", "안녕\n");
    work_.Write("Alpha/readme.txt", "read me\n");
    work_.Write("Alpha/build.obj", "object code");
    work_.Write("Beta/b.txt", "b");
    SetBackupDir("");
  }

  std::string At(const std::string& relative) const { return Utf8(FsPath(work_.Path(relative)).make_preferred()); }

  // The window showed the clock at once, kept the module loaded, logged what the archive holds,
  // and counted every file found as done.
  void ExpectWindowMatches(const WindowSeen& seen, const std::string& archive) {
    const std::string done = platform::Narrow(seen.filesDone);
    const std::size_t found = std::strtoul(done.substr(done.rfind(' ') + 1).c_str(), nullptr, 10);
    EXPECT_EQ(done, ko::FilesDone(found, found));
    EXPECT_GE(found, StoredFiles(archive).size());
    EXPECT_TRUE(std::regex_match(platform::Narrow(seen.clockAtFirstShow),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << platform::Narrow(seen.clockAtFirstShow);
    EXPECT_EQ(seen.canUnloadWhileRunning, S_FALSE);
    EXPECT_EQ(AsEntryNames(seen.log), StoredFiles(archive));
  }

  TempFolder work_;
  Library module_;
};

TEST_F(ProgressWindow, BacksUpBesideTheFolder) {
  ShellThread shell({{{At("Alpha")}, 1}});
  const std::vector<WindowSeen> windows = shell.Join();
  EXPECT_EQ(shell.Invoked(), std::vector<HRESULT>{S_OK});
  ASSERT_EQ(windows.size(), 1u);
  const std::string archive = At("Alpha_" + Today() + ".zip");
  ExpectWindowMatches(windows[0], archive);
  EXPECT_EQ(StoredFiles(archive),
            (std::vector<std::wstring>{L"Alpha/readme.txt", L"Alpha/src/main.cpp", L"Alpha/한글 폴더/이름.txt"}));
  const auto data = EntryData(ReadFile(archive));
  EXPECT_EQ(data.at("Alpha/한글 폴더/이름.txt"), "안녕\n");
  EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
}

// The log keeps every name, far past the text an edit control takes by default.
TEST_F(ProgressWindow, TheLogHoldsEveryNameOfABigJob) {
  for (int i = 0; i < 1500; ++i) work_.Write("Alpha/many/a-file-with-a-name-long-enough-" + std::to_string(i) + ".txt");
  ShellThread shell({{{At("Alpha")}, 1}});
  const std::vector<WindowSeen> windows = shell.Join();
  ASSERT_EQ(windows.size(), 1u);
  ExpectWindowMatches(windows[0], At("Alpha_" + Today() + ".zip"));
  EXPECT_EQ(windows[0].log.size(), 1503u);
}

// The backup folder as the settings write it: missing on disk, ending with a backslash. The
// window says that it made the folder: a backup drive that is not there must not go unheard of.
TEST_F(ProgressWindow, BacksUpIntoTheBackupFolder) {
  SetBackupDir(At("Backups") + "\\");
  ShellThread shell({{{At("Alpha")}, 2}});
  const HWND box = shell.WaitForBox();
  ASSERT_TRUE(box);
  const std::string text = platform::Narrow(BoxText(box));
  EXPECT_EQ(text.find(ko::kNoteMadeFolder), 0u) << text;
  EXPECT_NE(text.find("Backups"), std::string::npos) << text;
  ClickOk(box);
  const std::vector<WindowSeen> windows = shell.Join();
  ASSERT_EQ(windows.size(), 1u);
  ExpectWindowMatches(windows[0], At("Backups/Alpha_" + Today() + ".zip"));
  EXPECT_FALSE(std::filesystem::exists(FsPath(At("Alpha_" + Today() + ".zip"))));
}

// Two jobs at once, each on its own thread; each window logs its own job.
TEST_F(ProgressWindow, TwoBackupsStartedAtOnceBothComplete) {
  work_.Write("Alpha/noise.bin", Noise(8 << 20));
  ShellThread shell({{{At("Alpha")}, 1}, {{At("Beta")}, 1}});
  const std::vector<WindowSeen> windows = shell.Join();
  EXPECT_EQ(shell.Invoked(), (std::vector<HRESULT>{S_OK, S_OK}));
  ASSERT_EQ(windows.size(), 2u);
  const std::string alpha = At("Alpha_" + Today() + ".zip"), beta = At("Beta_" + Today() + ".zip");
  const bool betaFirst = windows[0].log.size() == 1;
  ExpectWindowMatches(windows[betaFirst ? 1 : 0], alpha);
  ExpectWindowMatches(windows[betaFirst ? 0 : 1], beta);
  EXPECT_EQ(EntryData(ReadFile(alpha)).at("Alpha/noise.bin"), Noise(8 << 20));
  EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
}

// Alt+F4 before the job begins and while it runs: the window stays until the job has ended.
TEST_F(ProgressWindow, ACloseRequestWaitsForTheJob) {
  work_.Write("Alpha/noise.bin", Noise(8 << 20));
  ShellThread shell({{{At("Alpha")}, 1}}, true);
  const std::vector<WindowSeen> windows = shell.Join();
  ASSERT_EQ(windows.size(), 1u);
  const std::string archive = At("Alpha_" + Today() + ".zip");
  ExpectWindowMatches(windows[0], archive);
  EXPECT_EQ(StoredFiles(archive).size(), 4u);
}

// In Explorer the thread that gave the command may leave its loop at once (its window closed):
// the progress window holds a reference on that thread and on the process while it lives, and
// the backup ends as it would have.
TEST_F(ProgressWindow, TheWindowHoldsTheShellThreadThatOpenedIt) {
  work_.Write("Alpha/noise.bin", Noise(8 << 20));
  ShellThread shell({{{At("Alpha")}, 1}}, false, Ending::kWhenUnreferenced);
  const std::vector<WindowSeen> windows = shell.Join();
  EXPECT_EQ(shell.Invoked(), std::vector<HRESULT>{S_OK});
  EXPECT_EQ(shell.Held().threadAfterCommands, 1);
  EXPECT_EQ(shell.Held().processAfterCommands, 1);
  EXPECT_EQ(shell.Held().processAtEnd, 0);
  ASSERT_EQ(windows.size(), 1u);
  const std::string archive = At("Alpha_" + Today() + ".zip");
  ExpectWindowMatches(windows[0], archive);
  EXPECT_EQ(EntryData(ReadFile(archive)).at("Alpha/noise.bin"), Noise(8 << 20));
  EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
}

// A file took the archive's name while the job ran: the archive takes the next one, and the log
// says which, as the box does.
TEST_F(ProgressWindow, TheLogNamesTheNextNameTheArchiveTook) {
  work_.Write("Alpha/noise.bin", Noise(8 << 20));
  ShellThread shell({{{At("Alpha")}, 1}});
  ASSERT_TRUE(WaitForWindow(shell.Id(), ui::TFormZip::kClassName));
  work_.Write("Alpha_" + Today() + ".zip", "taken meanwhile");
  const HWND box = shell.WaitForBox();
  ASSERT_TRUE(box);
  ClickOk(box);
  const std::vector<WindowSeen> windows = shell.Join();
  ASSERT_EQ(windows.size(), 1u);
  const std::string taken = At("Alpha_" + Today() + "-1.zip");
  const std::string last = platform::Narrow(windows[0].log.back());
  EXPECT_EQ(last.find(ko::kNoteTookNextName), 0u) << last;
  EXPECT_NE(last.find(taken), std::string::npos) << last;
  EXPECT_EQ(StoredFiles(taken).size(), 4u);
  EXPECT_EQ(ReadFile(At("Alpha_" + Today() + ".zip")), "taken meanwhile");
}

// A file that cannot be read is left out and named in a box; the rest is stored whole.
TEST_F(ProgressWindow, AnUnreadableFileIsToldAndTheRestStored) {
  Unreadable locked(work_.Path("Alpha/locked.txt"));
  ShellThread shell({{{At("Alpha")}, 1}});
  const HWND box = shell.WaitForBox();
  ASSERT_TRUE(box);
  const std::string text = platform::Narrow(BoxText(box));
  EXPECT_EQ(text.find(ko::kSkippedItems), 0u) << text;
  EXPECT_NE(text.find("locked.txt"), std::string::npos) << text;
  EXPECT_NE(text.find(ko::kSkippedUnreadable), std::string::npos) << text;
  ClickOk(box);
  const std::vector<WindowSeen> windows = shell.Join();
  ASSERT_EQ(windows.size(), 1u);
  const std::string archive = At("Alpha_" + Today() + ".zip");
  ExpectWindowMatches(windows[0], archive);
  EXPECT_EQ(StoredFiles(archive),
            (std::vector<std::wstring>{L"Alpha/readme.txt", L"Alpha/src/main.cpp", L"Alpha/한글 폴더/이름.txt"}));
}

// A job that cannot write its archive shows why, with a full stop and the stop icon, and leaves
// nothing behind.
TEST_F(ProgressWindow, AFailedJobShowsItsError) {
  work_.Write("occupied", "a file where the backup folder would be");
  SetBackupDir(At("occupied") + "\\Backups");
  ShellThread shell({{{At("Alpha")}, 2}});
  const HWND box = shell.WaitForBox();
  ASSERT_TRUE(box) << shell.Invoked().size();
  const std::wstring text = BoxText(box);
  EXPECT_EQ(text.back(), L'.') << platform::Narrow(text);
  EXPECT_TRUE(BoxShowsStopIcon(box));
  ClickOk(box);
  EXPECT_EQ(shell.Join().size(), 1u);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FsPath(work_.Path())))
    EXPECT_TRUE(entry.path().extension() != ".zip" && entry.path().extension() != ".part") << Utf8(entry.path());
  EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
}

// With Encrypt on, the menu's backup takes the password the settings dialog sealed, and the log's
// last line says the archive is encrypted; every file's entry then carries the encrypted flag.
TEST_F(ProgressWindow, AnEncryptedBackupTakesTheStoredPasswordAndSaysSo) {
  TCfg cfg = DefaultCfg();
  cfg.Encrypt = true;
  cfg.ProtectedPassword = platform::SealPassword(platform::Secret(std::string("비밀 pw")));
  SaveSettings(cfg);
  ShellThread shell({{{At("Alpha")}, 1}});
  const std::vector<WindowSeen> windows = shell.Join();
  ASSERT_EQ(windows.size(), 1u);
  ASSERT_FALSE(windows[0].log.empty());
  EXPECT_EQ(platform::Narrow(windows[0].log.back()), ko::kEncryptedLog);
  TZipArc arc;
  arc.Open(At("Alpha_" + Today() + ".zip"));
  for (int i = 0; i < arc.Entries().Count(); ++i) {
    if (arc.Entries()[i].IsFolder) continue;
    EXPECT_TRUE(arc.Entries()[i].IsEncrypted) << arc.Entries()[i].Name();
  }
}

// With Encrypt on and no password stored, the backup stops before anything is written, and its
// box says why.
TEST_F(ProgressWindow, EncryptionWithoutAStoredPasswordWritesNothing) {
  TCfg cfg = DefaultCfg();
  cfg.Encrypt = true;
  SaveSettings(cfg);
  ShellThread shell({{{At("Alpha")}, 1}});
  const HWND box = shell.WaitForBox();
  ASSERT_TRUE(box);
  const std::string text = platform::Narrow(BoxText(box));
  EXPECT_EQ(text.find(ko::kNoStoredPassword), 0u) << text;
  ClickOk(box);
  EXPECT_EQ(shell.Join().size(), 1u);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FsPath(work_.Path())))
    EXPECT_TRUE(entry.path().extension() != ".zip" && entry.path().extension() != ".part") << Utf8(entry.path());
}

// When the shell thread ends, COM lets the module go; the next backup loads it anew, with its
// window class and its themes made again.
TEST(ModuleReload, BacksUpAgainAfterTheModuleLeftTheProcess) {
  OwnSettings settings;
  settings.SetBackupDir("");
  TempFolder work;
  work.Write("Alpha/a.txt", "a");
  const std::string alpha = Utf8(FsPath(work.Path("Alpha")).make_preferred());
  for (const char* archive : {"Alpha_{D}.zip", "Alpha_{D}-1.zip"}) {
    ShellThread shell({{{alpha}, 1}});
    ASSERT_EQ(shell.Join().size(), 1u) << archive;
    EXPECT_EQ(GetModuleHandleW(L"Fernstow.dll"), nullptr) << archive;
    const std::string name = std::regex_replace(archive, std::regex("\\{D\\}"), Today());
    EXPECT_EQ(EntryData(ReadFile(work.Path(name))).at("Alpha/a.txt"), "a") << name;
  }
}

}  // namespace
}  // namespace fernstow::test
