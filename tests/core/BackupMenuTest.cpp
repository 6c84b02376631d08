#include "core/BackupMenu.h"

#include <gtest/gtest.h>

#include "platform/PathStyle.h"
#include "support/TempFolder.h"
#include "text/PathText.h"

namespace fernstow {
namespace {

using test::TempFolder;

constexpr char kDay[] = "20070915";
const std::string S(1, platform::kSeparator);

std::vector<int> Offsets(const BackupMenu& menu) {
  std::vector<int> offsets;
  for (const auto& item : menu.items) offsets.push_back(item.offset);
  return offsets;
}

TEST(BackupMenu, OneFolderOffersTheSettingsAndTheBackupBesideIt) {
  TempFolder work;
  const std::string alpha = work.MakeFolder("Alpha");
  const BackupMenu menu = BuildMenu({alpha}, DefaultCfg(), kDay);
  ASSERT_EQ(Offsets(menu), (std::vector<int>{0, 1}));
  EXPECT_EQ(menu.items[0].caption, "프로젝트 백업 설정");
  EXPECT_EQ(menu.items[0].archivePath, "");
  EXPECT_EQ(menu.items[1].caption, "현 폴더에 Alpha_20070915.zip 백업하기 ");
  EXPECT_EQ(menu.items[1].archivePath, work.Path("Alpha_20070915.zip"));
  EXPECT_EQ(menu.HereName, "Alpha_20070915.zip");
  EXPECT_EQ(menu.BackupName, "");
}

TEST(BackupMenu, SameDayBackupsAreNumbered) {
  TempFolder work;
  const std::string alpha = work.MakeFolder("Alpha");
  work.Write("Alpha_20070915.zip");
  EXPECT_EQ(BuildMenu({alpha}, DefaultCfg(), kDay).HereName, "Alpha_20070915-1.zip");
  work.Write("Alpha_20070915-1.zip");
  EXPECT_EQ(BuildMenu({alpha}, DefaultCfg(), kDay).items[1].caption, "현 폴더에 Alpha_20070915-2.zip 백업하기 ");
  // Once the plain name has gone (Keep moved it to the trash), the day goes on numbering: a new
  // archive taking it would sort as the day's oldest, and the next Keep would let it go.
  std::filesystem::remove(test::FsPath(work.Path("Alpha_20070915.zip")));
  EXPECT_EQ(BuildMenu({alpha}, DefaultCfg(), kDay).HereName, "Alpha_20070915-2.zip");
  work.Write("Alpha_20070915-old.zip");  // no number of this program's: the plain name is free
  std::filesystem::remove(test::FsPath(work.Path("Alpha_20070915-1.zip")));
  EXPECT_EQ(BuildMenu({alpha}, DefaultCfg(), kDay).HereName, "Alpha_20070915.zip");
}

TEST(BackupMenu, SeveralFoldersAreNamedAfterTheirFolder) {
  TempFolder work;
  const BackupMenu menu = BuildMenu({work.MakeFolder("Alpha"), work.MakeFolder("Beta")}, DefaultCfg(), kDay);
  const std::string holder = test::Utf8(test::FsPath(work.Path()).filename());
  EXPECT_EQ(menu.HereName, holder + "_20070915.zip");
}

TEST(BackupMenu, BackupFolderNameIsNumberedOnItsOwn) {
  TempFolder work, backups;
  const std::string alpha = work.MakeFolder("Alpha");
  work.Write("Alpha_20070915.zip");
  TCfg cfg = DefaultCfg();
  cfg.BackupDir = backups.Path();
  BackupMenu menu = BuildMenu({alpha}, cfg, kDay);
  ASSERT_EQ(Offsets(menu), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(menu.HereName, "Alpha_20070915-1.zip");
  EXPECT_EQ(menu.BackupName, "Alpha_20070915.zip");
  EXPECT_EQ(menu.items[2].caption, "백업폴더에 Alpha_20070915.zip 백업하기 ");
  EXPECT_EQ(menu.items[2].archivePath, backups.Path() + S + "Alpha_20070915.zip");

  backups.Write("Alpha_20070915.zip");
  backups.Write("Alpha_20070915-4.zip");
  menu = BuildMenu({alpha}, cfg, kDay);
  EXPECT_EQ(menu.BackupName, "Alpha_20070915-5.zip");
  EXPECT_EQ(menu.HereName, "Alpha_20070915-1.zip");
}

TEST(BackupMenu, BackupFolderIsUsedAsWrittenAndNeedNotExist) {
  TempFolder work;
  TCfg cfg = DefaultCfg();
  cfg.BackupDir = work.Path("not yet") + S;
  const BackupMenu menu = BuildMenu({work.MakeFolder("Alpha")}, cfg, kDay);
  EXPECT_EQ(menu.items[2].archivePath, work.Path("not yet") + S + S + "Alpha_20070915.zip");
}

TEST(BackupMenu, NoUsableNameOffersTheSettingsAlone) {
  const std::string root = platform::kHasDrives ? "C:\\" : "/";
  EXPECT_EQ(Offsets(BuildMenu({root}, DefaultCfg(), kDay)), (std::vector<int>{0}));
  EXPECT_EQ(Offsets(BuildMenu({}, DefaultCfg(), kDay)), (std::vector<int>{0}));
}

// Files alone give no backup (the shell offers the menu for a .zip file too); along with a folder
// they go to the job like it.
TEST(BackupMenu, FilesAloneOfferTheSettingsAlone) {
  TempFolder work;
  const std::string zip = work.Write("old.zip", "PK"), alpha = work.MakeFolder("Alpha");
  EXPECT_EQ(Offsets(BuildMenu({zip}, DefaultCfg(), kDay)), (std::vector<int>{0}));
  EXPECT_EQ(Offsets(BuildMenu({alpha, zip}, DefaultCfg(), kDay)), (std::vector<int>{0, 1}));
}

// Only a selection without a name of its own lacks the backup items: "_build" has one.
TEST(BackupMenu, FoldersWhoseNamesBeginWithAnUnderscoreAreBackedUp) {
  TempFolder work;
  const BackupMenu menu = BuildMenu({work.MakeFolder("_build")}, DefaultCfg(), kDay);
  ASSERT_EQ(Offsets(menu), (std::vector<int>{0, 1}));
  EXPECT_EQ(menu.HereName, "_build_20070915.zip");
}

// A relative backup folder would name a different place from every current folder: the menu
// offers no backup-folder item for it, and a command finds no target.
TEST(BackupMenu, ARelativeBackupFolderIsNotOffered) {
  TempFolder work;
  const std::vector<std::string> folders = {work.MakeFolder("Alpha")};
  TCfg cfg = DefaultCfg();
  cfg.BackupDir = "backups";
  BackupMenu menu = BuildMenu(folders, cfg, kDay);
  EXPECT_EQ(Offsets(menu), (std::vector<int>{0, 1}));
  cfg.BackupDir = work.Path("backups");
  menu = BuildMenu(folders, cfg, kDay);
  EXPECT_EQ(Offsets(menu), (std::vector<int>{0, 1, 2}));
  TCfg relativeNow = cfg;
  relativeNow.BackupDir = "backups";  // changed in the file between the menu and the command
  EXPECT_FALSE(CommandTarget(kBackupToFolder, folders, menu, relativeNow));
}

TEST(BackupMenu, SeveralFoldersOnADriveRootGoIntoThatRoot) {
  if (!platform::kHasDrives) GTEST_SKIP() << "this system has no drives";
  const BackupMenu menu = BuildMenu({"C:\\Alpha", "C:\\Beta"}, DefaultCfg(), kDay);
  ASSERT_EQ(Offsets(menu), (std::vector<int>{0, 1}));
  EXPECT_EQ(menu.items[1].archivePath, "C:\\C_20070915.zip");
  EXPECT_EQ(CommandTarget(kBackupHere, {"C:\\Alpha", "C:\\Beta"}, menu, DefaultCfg())->baseDir, "C:\\");
}

TEST(BackupMenu, CommandsHandTheRememberedNamesToTheJob) {
  TempFolder work, backups;
  const std::vector<std::string> folders = {work.MakeFolder("Alpha"), work.MakeFolder("Beta")};
  TCfg cfg = DefaultCfg();
  cfg.BackupDir = backups.Path();
  const BackupMenu menu = BuildMenu(folders, cfg, kDay);
  const std::string base = work.Path() + S;

  const auto here = CommandTarget(kBackupHere, folders, menu, cfg);
  ASSERT_TRUE(here);
  EXPECT_EQ(here->zipFile, base + menu.HereName);
  EXPECT_EQ(here->baseDir, base);

  const auto backup = CommandTarget(kBackupToFolder, folders, menu, cfg);
  ASSERT_TRUE(backup);
  EXPECT_EQ(backup->zipFile, backups.Path() + S + menu.BackupName);
  EXPECT_EQ(backup->baseDir, base);

  TCfg cleared = cfg;
  cleared.BackupDir.clear();  // emptied in the file between the menu and the command
  EXPECT_EQ(CommandTarget(kBackupToFolder, folders, menu, cleared)->zipFile, base + menu.BackupName);

  EXPECT_FALSE(CommandTarget(kSettingsItem, folders, menu, cfg));
  EXPECT_FALSE(CommandTarget(3, folders, menu, cfg));
  EXPECT_FALSE(CommandTarget(kBackupHere, {}, menu, cfg));
}

// A backup folder as long as a setting is read may have been cut short in the reading: a folder
// of the cut name is never offered, nor a target when the menu was built before it was cut.
TEST(BackupMenu, ABackupFolderThatMayHaveBeenCutIsNotOffered) {
  TempFolder work;
  const std::vector<std::string> folders = {work.MakeFolder("Alpha")};
  TCfg cfg = DefaultCfg();
  cfg.BackupDir = work.Path("backups");
  const BackupMenu menu = BuildMenu(folders, cfg, kDay);
  ASSERT_EQ(Offsets(menu), (std::vector<int>{0, 1, 2}));
  TCfg cut = cfg;
  cut.BackupDir = JoinPath(work.Path(), std::string(2047, 'c')).substr(0, 2047);
  EXPECT_EQ(Offsets(BuildMenu(folders, cut, kDay)), (std::vector<int>{0, 1}));
  EXPECT_FALSE(CommandTarget(kBackupToFolder, folders, menu, cut));
  cut.BackupDir.pop_back();  // one character shorter: read whole
  EXPECT_EQ(Offsets(BuildMenu(folders, cut, kDay)), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace fernstow
