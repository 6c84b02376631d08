#include "settings/Settings.h"

#include <gtest/gtest.h>

#include "platform/Notice.h"
#include "platform/PathStyle.h"
#include "platform/SettingsLocation.h"
#include "platform/Text.h"
#include "support/TempFolder.h"

namespace fernstow {
namespace {

using test::ReadFile;
using test::TempFolder;

// A settings file as a user's editor stores it: in the system's ANSI code page.
IniFile IniWith(const TempFolder& folder, const std::string& body) {
  const std::string bytes = platform::EncodeTextFile("[cfg]\n" + body, platform::TextFileEncoding::Ansi);
  return IniFile::Load(folder.Write("Fernstow.ini", bytes));
}

// The settings file of this process's user, moved into a fresh folder for each test.
class SettingsStore : public testing::Test {
 protected:
  SettingsStore()
      : config_(platform::kHasDrives ? "APPDATA" : "XDG_CONFIG_HOME", home_.Path()),
        file_(platform::LocateSettings(kSettingsFileName)->user) {
    SetSettingsNotifier([this](const std::string& text) { notices_.push_back(text); });
  }
  ~SettingsStore() override { SetSettingsNotifier(platform::ShowWarning); }

  TempFolder home_;
  test::ScopedEnv config_;
  std::string file_;
  std::vector<std::string> notices_;
};

TEST(Settings, NoFileGivesTheDefaults) {
  TempFolder folder;
  const TCfg cfg = ReadSettings(IniFile::Load(folder.Path("none.ini")));
  const bool expected[] = {true, true, true, true, false, false, true, true, true, true, false,
                           false, true, true, false, false, false, true, true, false, true};
  for (std::size_t i = 0; i < kFlagKeys.size(); ++i) EXPECT_EQ(cfg.*kFlagKeys[i].field, expected[i]) << kFlagKeys[i].name;
  EXPECT_EQ(cfg.Ext + cfg.Dir + cfg.BackupDir + cfg.Password, "");
}

TEST(Settings, FlagSpellings) {
  struct Case {
    const char* text;
    bool CBuilder;  // default true
    bool CBuilder4;  // default false
  } cases[] = {
      {"1", true, true},     {"0", false, false},    {"0x0", false, false},  {"0x10", true, true},
      {"$10", true, true},   {"2", true, true},      {"-1", true, true},     {"yes", true, false},
      {"", true, false},     {"0X1", true, true},    {"  0  ", false, false}, {"\"0\"", false, false},
      {"true", true, false}, {"0x", true, false},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    const TCfg cfg = ReadSettings(IniWith(folder, std::string("CBuilder=") + c.text + "\ncbuilder4=" + c.text));
    EXPECT_EQ(cfg.CBuilder, c.CBuilder) << '"' << c.text << '"';
    EXPECT_EQ(cfg.CBuilder4, c.CBuilder4) << '"' << c.text << '"';
  }
}

TEST(Settings, TextsAreVerbatimUpTo2047Characters) {
  TempFolder folder;
  TCfg cfg = ReadSettings(IniWith(folder, "Ext=temp  bak\nDir=" + std::string(3000, 'd') + "\nPassword=" +
                                              std::string(2047, 'p') + "\nBackupDir=" + std::string(2100, 'a') +
                                              "한"));
  EXPECT_EQ(cfg.Ext, "temp  bak");
  EXPECT_EQ(cfg.Dir, std::string(2047, 'd'));
  EXPECT_EQ(cfg.Password, std::string(2047, 'p'));
  EXPECT_EQ(cfg.BackupDir, std::string(2047, 'a'));
  cfg = ReadSettings(IniWith(folder, "BackupDir=" + std::string(2046, 'a') + "한글"));
  EXPECT_EQ(cfg.BackupDir, std::string(2046, 'a') + "한");  // characters are counted, never cut in two
}

TEST(Settings, WritesEveryKeyInOrderAndStopsAtTheFirstFailure) {
  std::vector<std::string> written;
  TCfg cfg = DefaultCfg();
  cfg.Ext = "bak";
  WriteSettings(cfg, [&](const std::string& key, const std::string& value) { written.push_back(key + "=" + value); });
  ASSERT_EQ(written.size(), 25u);
  EXPECT_EQ(written.front(), "CBuilder=1");
  EXPECT_EQ(written[4], "CBuilder4=0");
  EXPECT_EQ(written[20], "UserTmp=1");
  EXPECT_EQ(written[21], "Ext=bak");
  EXPECT_EQ(written.back(), "Password=");

  written.clear();
  const auto failAtFifth = [&](const std::string& key, const std::string&) {
    if (written.size() == 4) throw SettingsWriteError("Fernstow.ini");
    written.push_back(key);
  };
  EXPECT_THROW(WriteSettings(cfg, failAtFifth), SettingsWriteError);
  EXPECT_EQ(written, (std::vector<std::string>{"CBuilder", "CBuilder1", "CBuilder2", "CBuilder3"}));
}

TEST_F(SettingsStore, LoadWithoutAFileGivesDefaultsAndCreatesNothing) {
  Cfg = TCfg{};
  LoadSettings();
  EXPECT_TRUE(Cfg.CBuilder);
  EXPECT_FALSE(Cfg.CBuilder4);
  EXPECT_FALSE(std::filesystem::exists(test::FsPath(file_)));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(SettingsStore, SaveWritesAll25KeysAndLoadReadsThemBack) {
  Cfg = DefaultCfg();
  Cfg.Delphi2 = true;
  Cfg.BackupDir = "백업 폴더";
  Cfg.Password = "  secret ";
  SaveSettings();
  std::string expected = "[cfg]";
  expected += platform::kNewline;
  WriteSettings(Cfg, [&](const std::string& key, const std::string& value) {
    expected += key + "=" + value + platform::kNewline;
  });
  if (platform::kHasDrives) {
    EXPECT_EQ(ReadFile(file_).size(), expected.size() - 4);  // the ANSI form: two bytes a Korean character
  } else {
    EXPECT_EQ(ReadFile(file_), expected);
  }
  const TCfg saved = Cfg;
  Cfg = TCfg{};
  LoadSettings();
  EXPECT_TRUE(Cfg.Delphi2);
  EXPECT_EQ(Cfg.BackupDir, "백업 폴더");
  EXPECT_EQ(Cfg.Password, "secret");  // values are trimmed when read, as the profile functions do
  EXPECT_EQ(Cfg.Ext, saved.Ext);
}

TEST_F(SettingsStore, SaveFailureNamesTheFileAndKeepsCfg) {
  test::TempFolder blocked;
  blocked.Write("fernstow", "a file where the settings folder should be");
  test::ScopedEnv config(platform::kHasDrives ? "APPDATA" : "XDG_CONFIG_HOME", blocked.Path());
  const std::string file = platform::LocateSettings(kSettingsFileName)->user;
  Cfg = DefaultCfg();
  Cfg.Ext = "bak";
  try {
    SaveSettings();
    FAIL() << "the save did not fail";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + file);
  }
  EXPECT_EQ(Cfg.Ext, "bak");
}

}  // namespace
}  // namespace fernstow
