#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <thread>

#include "text/PathText.h"
#include "platform/FileSystem.h"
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
                           false, true, true, false, false, false, true, true, false, true, true, false, false};
  for (std::size_t i = 0; i < kFlagKeys.size(); ++i) EXPECT_EQ(cfg.*kFlagKeys[i].field, expected[i]) << kFlagKeys[i].name;
  EXPECT_EQ(cfg.Ext + cfg.Dir + cfg.BackupDir + cfg.Password + cfg.ProtectedPassword, "");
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
  ASSERT_EQ(written.size(), 30u);
  EXPECT_EQ(written.front(), "CBuilder=1");
  EXPECT_EQ(written[4], "CBuilder4=0");
  EXPECT_EQ(written[20], "UserTmp=1");
  EXPECT_EQ(written[21], "Verify=1");
  EXPECT_EQ(written[22], "GitIgnore=0");
  EXPECT_EQ(written[23], "Encrypt=0");
  EXPECT_EQ(written[24], "Ext=bak");
  EXPECT_EQ(written[27], "Password=");
  EXPECT_EQ(written[28], "ProtectedPassword=");
  EXPECT_EQ(written.back(), "Keep=0");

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

// Encryption is a flag of its own, off by default; the sealed password a key of its own, beside the
// old Password key, which keeps what it holds.
TEST_F(SettingsStore, EncryptAndTheSealedPasswordRoundTripApartFromPassword) {
  const struct {
    bool encrypt;
    const char* sealed;
    const char* password;
  } cases[] = {{false, "", ""}, {true, "01000000d08c9ddf0115d1118c7a00c04fc297eb", ""}, {true, "", "old clear text"},
               {false, "a1b2", "kept"}};
  for (const auto& c : cases) {
    Cfg = DefaultCfg();
    Cfg.Encrypt = c.encrypt;
    Cfg.ProtectedPassword = c.sealed;
    Cfg.Password = c.password;
    SaveSettings();
    const std::string file = ReadFile(file_);
    EXPECT_NE(file.find(std::string("Encrypt=") + (c.encrypt ? "1" : "0")), std::string::npos);
    Cfg = TCfg{};
    LoadSettings();
    EXPECT_EQ(Cfg.Encrypt, c.encrypt) << c.sealed;
    EXPECT_EQ(Cfg.ProtectedPassword, c.sealed);
    EXPECT_EQ(Cfg.Password, c.password);
  }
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

// A settings file that cannot be read leaves the defaults in force, never every rule off.
TEST_F(SettingsStore, AnUnreadableFileGivesTheNoticeAndTheDefaults) {
  const std::string folder = WithoutTrailingSeparator(FolderPart(file_));
  const std::string unreadable[] = {
      std::string("[cfg]\nCBuilder=0\0\x01\x02 binary", 24),  // bytes that are no text
      std::string("\xFF\xFE\x00\xD8", 4),                    // UTF-16 that is no text
  };
  for (const std::string& bytes : unreadable) {
    std::filesystem::remove_all(test::FsPath(file_));
    platform::CreateFolders(folder);
    std::ofstream(test::FsPath(file_), std::ios::binary) << bytes;
    Cfg = TCfg{};
    notices_.clear();
    LoadSettings();
    EXPECT_TRUE(Cfg.CBuilder && Cfg.CBuilder3 && Cfg.VC && Cfg.VC1 && Cfg.UserZip);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_TRUE(notices_[0].starts_with("ini를 읽기 위해 만들수 없어요"));
  }
  std::filesystem::remove_all(test::FsPath(file_));
  platform::CreateFolders(file_);  // a folder in the file's place
  Cfg = TCfg{};
  notices_.clear();
  LoadSettings();
  EXPECT_TRUE(Cfg.CBuilder3);
  EXPECT_EQ(notices_.size(), 1u);
  EXPECT_THROW(SaveSettings(), SettingsWriteError);
}

TEST_F(SettingsStore, AReadOnlyFileIsRefusedAndLeftAsItWas) {
  Cfg = DefaultCfg();
  SaveSettings();
  const std::string before = ReadFile(file_);
  std::filesystem::permissions(test::FsPath(file_), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
  Cfg.Ext = "changed";
  try {
    SaveSettings();
    FAIL() << "a read-only file was written";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + file_);
  }
  EXPECT_EQ(ReadFile(file_), before);
}

// Where files carry Unix permissions and links: a file kept private stays private, a link to the
// file stays a link, and bytes that are no UTF-8 come back as they were.
TEST_F(SettingsStore, SavingKeepsPermissionsLinksAndBytes) {
  if (platform::kHasDrives) GTEST_SKIP() << "Windows keeps a file's attributes and security through ReplaceFileW";
  using std::filesystem::perms;
  const std::string folder = WithoutTrailingSeparator(FolderPart(file_));
  platform::CreateFolders(folder);
  const std::string target = home_.Write("elsewhere/Fernstow.ini", "[cfg]\nPassword=\xFF\xFEsecret\xC3\n");
  std::filesystem::permissions(test::FsPath(target), perms::owner_read | perms::owner_write);
  std::filesystem::create_symlink(test::FsPath(target), test::FsPath(file_));
  LoadSettings();
  EXPECT_EQ(Cfg.Password, "\xFF\xFEsecret\xC3");
  Cfg.Ext = "bak";
  SaveSettings();
  EXPECT_TRUE(std::filesystem::is_symlink(test::FsPath(file_)));
  EXPECT_EQ(std::filesystem::status(test::FsPath(target)).permissions() & perms::all, perms::owner_read | perms::owner_write);
  const std::string saved = ReadFile(target);
  EXPECT_NE(saved.find("Password=\xFF\xFEsecret\xC3"), std::string::npos);
  EXPECT_NE(saved.find("Ext=bak"), std::string::npos);
}

// A text as long as a read goes cannot be told from one cut there: characters are counted, not bytes.
TEST(Settings, ATextAsLongAsAReadGoesMayBeCut) {
  struct Case {
    std::string text;
    bool atLimit;
  } cases[] = {
      {"", false},
      {std::string(2046, 'a'), false},
      {std::string(2047, 'a'), true},
      {std::string(5000, 'a'), true},
      {std::string(2045, 'a') + "한", false},
      {std::string(2046, 'a') + "한", true},
  };
  for (const auto& c : cases) EXPECT_EQ(AtReadingLimit(c.text), c.atLimit) << c.text.size() << " bytes";
  TempFolder folder;
  const TCfg cut = ReadSettings(IniWith(folder, "BackupDir=/" + std::string(3000, 'b')));
  EXPECT_TRUE(AtReadingLimit(cut.BackupDir));
}

TEST(Settings, FlagsThatHoldNoNumberAreNamedWithTheValueInForce) {
  TempFolder folder;
  std::vector<FlagNotANumber> found;
  const TCfg cfg = ReadSettings(
      IniWith(folder, "CBuilder=true\nCBuilder4=yes\nVC=\nVC1=0x10\nVC4=0\nDelphi1=false\nUserExe=\"1\"\n"), &found);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].key + "=" + found[0].text + ":" + std::to_string(found[0].inForce), "CBuilder=true:1");
  EXPECT_EQ(found[1].key + "=" + found[1].text + ":" + std::to_string(found[1].inForce), "CBuilder4=yes:0");
  EXPECT_EQ(found[2].key + "=" + found[2].text + ":" + std::to_string(found[2].inForce), "Delphi1=false:0");
  EXPECT_TRUE(cfg.CBuilder && !cfg.CBuilder4 && !cfg.Delphi1 && cfg.UserExe);  // the rule stands
}

TEST(Settings, KeepReadsWholeNumbersOfZeroOrMoreAndNamesTheRest) {
  struct Case {
    std::string text;
    int keep;
    bool named;
  } const cases[] = {{"", 0, false},   {"5", 5, false}, {"0", 0, false},   {" 12", 12, false}, {"-1", 0, true},
                     {"abc", 0, true}, {"3x", 0, true}, {"0x10", 0, true}, {"+2", 0, true}};
  for (const Case& c : cases) {
    TempFolder folder;
    std::vector<FlagNotANumber> found;
    const TCfg cfg = ReadSettings(IniWith(folder, "Keep=" + c.text + "\n"), &found);
    EXPECT_EQ(cfg.Keep, c.keep) << c.text;
    ASSERT_EQ(found.size(), c.named ? 1u : 0u) << c.text;
    if (c.named) {
      EXPECT_TRUE(found[0].key == "Keep" && found[0].text == c.text && found[0].inForce == 0 && found[0].count);
    }
  }
}

// One rule for a count wherever it comes from: the settings file, the command line, the Options page.
TEST(Settings, ACountIsDecimalDigitsAloneOfZeroOrMore) {
  const std::pair<std::string, int> counts[] = {{"0", 0},     {"5", 5},   {" 12", 12},
                                                {"7\t\r", 7}, {"007", 7}, {"2147483647", 2147483647}};
  for (const auto& [text, count] : counts) EXPECT_EQ(ReadCount(text), count) << '"' << text << '"';
  for (const std::string text : {"", " ", "-1", "-0", "+3", "0x10", "$10", "1.5", "3x", "1 2", "abc", "2147483648"})
    EXPECT_EQ(ReadCount(text), std::nullopt) << '"' << text << '"';
}

// Savers on several threads, each holding its own lock, stand for several processes at once:
// whichever saves last, the file holds its whole set.
TEST_F(SettingsStore, SimultaneousSavesLeaveOneWholeSetNeverAMixture) {
  const auto lines = [](const TCfg& cfg) {
    std::vector<std::string> written;
    WriteSettings(cfg, [&](const std::string& key, const std::string& value) { written.push_back(key + "=" + value); });
    return written;
  };
  std::vector<TCfg> sets(6);
  for (std::size_t i = 0; i < sets.size(); ++i) {
    for (std::size_t k = 0; k < kFlagKeys.size(); ++k) sets[i].*kFlagKeys[k].field = (i + k) % 2 == 0;
    const std::string n = std::to_string(i);
    sets[i].Ext = "ext" + n, sets[i].Dir = "dir" + n, sets[i].BackupDir = "/backup/" + n, sets[i].Password = "pw" + n;
  }
  for (int round = 0; round < 8; ++round) {
    std::vector<std::thread> savers;
    for (const TCfg& cfg : sets) {
      savers.emplace_back([&cfg] {
        try {
          SaveSettings(cfg);
        } catch (const std::exception& error) {
          ADD_FAILURE() << error.what();
        }
      });
    }
    for (std::thread& saver : savers) saver.join();
    const std::vector<std::string> saved = lines(ReadSettings(IniFile::Load(file_)));
    EXPECT_TRUE(std::any_of(sets.begin(), sets.end(), [&](const TCfg& cfg) { return lines(cfg) == saved; }))
        << "round " << round << ": " << ReadFile(file_);
    const std::string text = ReadFile(file_);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), saved.size() + 1) << text;  // the section and each key
  }
}

TEST_F(SettingsStore, NoticesComeInTheLanguageAsked) {
  platform::CreateFolders(WithoutTrailingSeparator(FolderPart(file_)));
  std::ofstream(test::FsPath(file_), std::ios::binary) << std::string("[cfg]\0", 6);
  LoadSettings();
  SetSettingsNotifier([this](const std::string& text) { notices_.push_back(text); }, Language::English);
  LoadSettings();
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_TRUE(notices_[0].starts_with("ini를 읽기 위해 만들수 없어요\n")) << notices_[0];  // the windows'
  EXPECT_TRUE(notices_[1].starts_with("the settings cannot be read\n")) << notices_[1];
  EXPECT_NE(notices_[1].find("holds bytes that are no text"), std::string::npos) << notices_[1];
}

}  // namespace
}  // namespace fernstow
