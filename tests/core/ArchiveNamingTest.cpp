#include "core/ArchiveNaming.h"

#include <gtest/gtest.h>

#include "platform/PathStyle.h"
#include "support/TempFolder.h"

namespace fernstow {
namespace {

using test::TempFolder;

const std::string S(1, platform::kSeparator);

TEST(ArchiveNaming, TodayTextIsEightDigits) {
  EXPECT_EQ(TodayText({2007, 9, 15, 23, 59, 59}), "20070915");
  EXPECT_EQ(TodayText({2026, 12, 1, 0, 0, 0}), "20261201");
}

TEST(ArchiveNaming, NamesTheFolderOrWhatHoldsTheSelection) {
  const std::string work = S + "Work" + S;
  EXPECT_EQ(ArchiveName({work + "Alpha"}, "20070915"), "Alpha_20070915.zip");
  EXPECT_EQ(ArchiveName({work + "Alpha", work + "Beta"}, "20070915"), "Work_20070915.zip");
  EXPECT_EQ(ArchiveName({work + "한글 폴더"}, "20070915"), "한글 폴더_20070915.zip");
  EXPECT_EQ(ArchiveName({}, "20070915"), "None");
}

TEST(ArchiveNaming, RootsGiveTheDriveLetterOrNoName) {
  if (platform::kHasDrives) {
    EXPECT_EQ(ArchiveName({"C:\\Alpha", "C:\\Beta"}, "20070915"), "C_20070915.zip");
    EXPECT_EQ(ArchiveName({"C:\\"}, "20070915"), "_20070915.zip");
  } else {
    EXPECT_EQ(ArchiveName({"/Alpha", "/Beta"}, "20070915"), "_20070915.zip");
    EXPECT_EQ(ArchiveName({"/"}, "20070915"), "_20070915.zip");
    EXPECT_EQ(ArchiveName({"/a/x", "/a/y"}, "20070915"), "a_20070915.zip");
  }
}

TEST(ArchiveNaming, FreeZipNameTakesTheNumberAfterTheHighest) {
  struct Case {
    std::vector<std::string> present;
    std::string next;
  } cases[] = {
      {{}, "Alpha_20070915-1.zip"},
      {{"Alpha_20070915-1.zip"}, "Alpha_20070915-2.zip"},
      {{"Alpha_20070915-1.zip", "Alpha_20070915-3.zip"}, "Alpha_20070915-4.zip"},
      {{"Alpha_20070915-old.zip"}, "Alpha_20070915-0.zip"},
      {{"Alpha_20070915--5.zip"}, "Alpha_20070915-0.zip"},
      {{"Alpha_20070915-$A.zip", "Alpha_20070915- 2.zip"}, "Alpha_20070915-11.zip"},
      {{"ALPHA_20070915-7.ZIP"}, "Alpha_20070915-8.zip"},
      {{"Alpha_20070915-.zip"}, "Alpha_20070915-0.zip"},
      {{"Alpha_20070915-9.zip.bak", "Alpha_20070915.zip.zip", "Beta_20070915-9.zip"}, "Alpha_20070915-1.zip"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string plain = folder.Write("Alpha_20070915.zip");
    for (const auto& name : c.present) folder.Write(name);
    EXPECT_EQ(FreeZipName(plain), folder.Path(c.next)) << testing::PrintToString(c.present);
  }
}

// A folder does not raise the number, but neither it nor a number too large to read is ever given.
TEST(ArchiveNaming, FreeZipNameNeverGivesANameThatIsTaken) {
  struct Case {
    std::vector<std::string> files, folders;
    std::string next;
  } cases[] = {
      {{}, {"Alpha_20070915-5.zip"}, "Alpha_20070915-1.zip"},
      {{}, {"Alpha_20070915-1.zip"}, "Alpha_20070915-2.zip"},
      {{"Alpha_20070915-3.zip"}, {"Alpha_20070915-4.zip"}, "Alpha_20070915-5.zip"},
      {{"Alpha_20070915-2147483647.zip", "Alpha_20070915-2147483648.zip"}, {}, "Alpha_20070915-2147483649.zip"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string plain = folder.Write("Alpha_20070915.zip");
    for (const auto& name : c.files) folder.Write(name);
    for (const auto& name : c.folders) folder.MakeFolder(name);
    EXPECT_EQ(FreeZipName(plain), folder.Path(c.next)) << testing::PrintToString(c.files);
  }
}

// One pattern, of one length, tells a temporary archive; nothing else is taken for one.
TEST(ArchiveNaming, TemporaryArchiveNames) {
  const struct {
    std::string name;
    bool temporary;
  } cases[] = {
      {".fernstow-0123abcd.part", true},  {".fernstow-ffffffff.part", true},  {".fernstow-0123ABCD.part", false},
      {".fernstow-0123abc.part", false},  {".fernstow-0123abcde.part", false}, {".fernstow-0123abcg.part", false},
      {"fernstow-0123abcd.part", false},  {".fernstow-0123abcd.zip", false},  {".A_20261212.zip.0123abcd.part", false},
      {".fernstow-0123abcd.part.zip", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTemporaryArchiveName(c.name), c.temporary) << c.name;
}

// The dated name and room for "-N" must fit in the folder's file system: 255 bytes here.
TEST(ArchiveNaming, NameFitsNumberedLeavesRoomForTheNumber) {
  TempFolder folder;
  const std::string dated = "_20261212.zip";
  EXPECT_TRUE(NameFitsNumbered(folder.Path(std::string(240, 'a') + dated)));
  EXPECT_FALSE(NameFitsNumbered(folder.Path(std::string(241, 'a') + dated)));
  EXPECT_TRUE(NameFitsNumbered(folder.Path("not/made/yet/" + std::string(240, 'a') + dated)));
  EXPECT_TRUE(NameFitsNumbered(folder.Path(std::string(240, 'a') + "_20261212-1.zip")));
  EXPECT_FALSE(NameFitsNumbered(folder.Path(std::string(241, 'a') + "_20261212-1.zip")));
}

// A backup folder as the user leaves it: two projects, one named like the start of the other,
// names that only look like archives, and a folder named like one.
std::vector<platform::DirEntry> BackupFolder() {
  using platform::EntryKind;
  return {
      {"Alpha_20261202-10.zip", EntryKind::File},    {"Alpha_20261202-9.zip", EntryKind::File},
      {"Alpha_20261202.zip", EntryKind::File},       {"Alpha_20261130.zip", EntryKind::File},
      {"Alpha_20261203.zip", EntryKind::Folder},     {"Alpha_20261202-1.zip", EntryKind::File},
      {"AlphaBeta_20261209.zip", EntryKind::File},   {"Beta_20261210.zip", EntryKind::File},
      {"Alpha_20260230.zip", EntryKind::File},       {"Alpha_20261301.zip", EntryKind::File},
      {"Alpha_2026120.zip", EntryKind::File},        {"Alpha_20261202-01.zip", EntryKind::File},
      {"Alpha_20261202-.zip", EntryKind::File},      {"Alpha_20261202-x.zip", EntryKind::File},
      {"Alpha_20261202.zip.bak", EntryKind::File},   {"Alpha_20261202.txt", EntryKind::File},
      {"Alpha-20261202.zip", EntryKind::File},       {".fernstow-0123abcd.part", EntryKind::File},
      {"Alpha_20240229.zip", EntryKind::File},       {"Alpha_20230229.zip", EntryKind::File},
      {"Alpha_20261202-9.zip.zip", EntryKind::File},
  };
}

TEST(ArchiveNaming, ProjectArchivesAreTheNamesGivenOrderedByDateThenNumber) {
  const std::vector<std::string> alpha = {"Alpha_20240229.zip",   "Alpha_20261130.zip",   "Alpha_20261202.zip",
                                          "Alpha_20261202-1.zip", "Alpha_20261202-9.zip", "Alpha_20261202-10.zip"};
  EXPECT_EQ(ProjectArchives(BackupFolder(), "Alpha"), alpha);
  EXPECT_EQ(ProjectArchives(BackupFolder(), "AlphaBeta"), std::vector<std::string>{"AlphaBeta_20261209.zip"});
  EXPECT_EQ(ProjectArchives(BackupFolder(), "Beta"), std::vector<std::string>{"Beta_20261210.zip"});
  EXPECT_TRUE(ProjectArchives(BackupFolder(), "Alph").empty());
  // Letter case counts where the file system counts it.
  EXPECT_EQ(ProjectArchives(BackupFolder(), "ALPHA").size(), platform::kNamesIgnoreCase ? alpha.size() : 0u);
}

TEST(ArchiveNaming, KeepingTheNewestLetsTheOlderGoButNeverTheOneJustMade) {
  struct Case {
    int keep;
    std::string made;
    std::vector<std::string> letGo;
  } const cases[] = {
      {0, "Alpha_20261202-10.zip", {}},
      {-1, "Alpha_20261202-10.zip", {}},
      {6, "Alpha_20261202-10.zip", {}},
      {2,
       "Alpha_20261202-10.zip",
       {"Alpha_20240229.zip", "Alpha_20261130.zip", "Alpha_20261202.zip", "Alpha_20261202-1.zip"}},
      {1,
       "Alpha_20261202-10.zip",
       {"Alpha_20240229.zip", "Alpha_20261130.zip", "Alpha_20261202.zip", "Alpha_20261202-1.zip",
        "Alpha_20261202-9.zip"}},
      // An archive dated later than the one made (a clock set wrong) stays as newest; so does the one made.
      {1,
       "Alpha_20261202-9.zip",
       {"Alpha_20240229.zip", "Alpha_20261130.zip", "Alpha_20261202.zip", "Alpha_20261202-1.zip"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArchivesToLetGo(BackupFolder(), "Alpha", c.keep, c.made), c.letGo) << "keep " << c.keep;
}

TEST(ArchiveNaming, ProjectOfTheDatedName) {
  EXPECT_EQ(ProjectOf(S + "b" + S + "Alpha_20261201-2.zip"), "Alpha");
  EXPECT_EQ(ProjectOf(S + "b" + S + "My_Project_20261201.zip"), "My_Project");
  EXPECT_EQ(ProjectOf(S + "b" + S + "_20261201.zip"), "");
}

}  // namespace
}  // namespace fernstow
