// Our settings file against the Windows profile functions, under a Korean ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/Notice.h"
#include "platform/SettingsLocation.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/TempFolder.h"

namespace fernstow {
namespace {

std::wstring W(const std::string& s) {
  const auto u = platform::Utf8ToUtf16(s);
  return std::wstring(u.begin(), u.end());
}

std::string ProfileRead(const std::string& file, const std::string& key) {
  wchar_t buffer[4096] = L"";
  const DWORD n = GetPrivateProfileStringW(L"cfg", W(key).c_str(), L"<missing>", buffer, 4096, W(file).c_str());
  return platform::Utf16ToUtf8(std::u16string(buffer, buffer + n));
}

void ProfileWrite(const std::string& file, const std::string& key, const std::string& value) {
  ASSERT_TRUE(WritePrivateProfileStringW(L"cfg", W(key).c_str(), W(value).c_str(), W(file).c_str()));
}

class ProfileInterop : public testing::Test {
 protected:
  ProfileInterop() : appData_("APPDATA", home_.Path()) {
    SetSettingsNotifier([](const std::string& text) { ADD_FAILURE() << text; });
  }
  ~ProfileInterop() override { SetSettingsNotifier(platform::ShowWarning); }
  std::string UserFile() const { return platform::LocateSettings(kSettingsFileName)->user; }
  std::string MachineFile() const { return platform::LocateSettings(kSettingsFileName)->machine; }

  test::TempFolder home_;
  test::ScopedEnv appData_;
};

TEST_F(ProfileInterop, TheSystemUsesTheKoreanCodePage) { EXPECT_EQ(platform::AnsiCodePage(), 949u); }

TEST_F(ProfileInterop, OurFileReadsTheSameThroughTheProfileFunctions) {
  for (const std::string backupDir : {"D:\\백업 폴더", "D:\\पुस्तक 백업"}) {  // the second has no ANSI form
    Cfg = DefaultCfg();
    Cfg.UserExe = true;
    Cfg.Ext = "temp  bak";
    Cfg.BackupDir = backupDir;
    SaveSettings();
    WriteSettings(Cfg, [&](const std::string& key, const std::string& value) {
      EXPECT_EQ(ProfileRead(UserFile(), key), value) << key;
    });
  }
}

TEST_F(ProfileInterop, TheirFileReadsTheSameThroughOurs) {
  const std::string file = UserFile();
  CreateDirectoryW(W(home_.Path("Fernstow")).c_str(), nullptr);
  ProfileWrite(file, "cbuilder", "0");
  ProfileWrite(file, "VC6", "0x0");
  ProfileWrite(file, "Delphi1", "$10");
  ProfileWrite(file, "BackupDir", "C:\\백업");
  ProfileWrite(file, "Dir", "Debug Release");
  LoadSettings();
  EXPECT_FALSE(Cfg.CBuilder);
  EXPECT_FALSE(Cfg.VC6);
  EXPECT_TRUE(Cfg.Delphi1);
  EXPECT_EQ(Cfg.BackupDir, "C:\\백업");
  EXPECT_EQ(Cfg.Dir, "Debug Release");
  Cfg.Ext = "bak";
  SaveSettings();  // rewriting keeps what the profile functions wrote
  EXPECT_EQ(ProfileRead(file, "BackupDir"), "C:\\백업");
  EXPECT_EQ(ProfileRead(file, "Ext"), "bak");
}

TEST_F(ProfileInterop, TheMachineFileIsReadOnlyWhileTheUserHasNone) {
  const std::string machine = MachineFile();
  ASSERT_FALSE(machine.empty());
  ProfileWrite(machine, "BackupDir", "\\\\server\\공유");
  struct RemoveAfter {
    std::string path;
    ~RemoveAfter() { DeleteFileW(W(path).c_str()); }
  } removeAfter{machine};

  LoadSettings();
  EXPECT_EQ(Cfg.BackupDir, "\\\\server\\공유");
  Cfg.BackupDir = "D:\\mine";
  SaveSettings();
  EXPECT_EQ(ProfileRead(machine, "BackupDir"), "\\\\server\\공유");  // saving never writes the machine file
  EXPECT_EQ(ProfileRead(UserFile(), "BackupDir"), "D:\\mine");
  Cfg = TCfg{};
  LoadSettings();
  EXPECT_EQ(Cfg.BackupDir, "D:\\mine");
}

}  // namespace
}  // namespace fernstow
