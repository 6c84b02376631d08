#include "BackupMenu.h"

#include <algorithm>

#include "ArchiveNaming.h"
#include "text/PathText.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "lang/Korean.h"
#include "settings/Settings.h"

namespace fernstow {
namespace {

bool IsFile(const std::string& path) { return platform::KindOf(path) == platform::EntryKind::File; }

std::string InBackupFolder(const std::string& backupDir, const std::string& name) {
  return backupDir + platform::kSeparator + name;
}

}  // namespace

// Only a full path names one place whatever the current folder is, and one as long as a setting
// is read may have been cut short.
bool UsableBackupFolder(const std::string& backupDir) { return IsFullPath(backupDir) && !AtReadingLimit(backupDir); }

BackupMenu BuildMenu(const std::vector<std::string>& folders, const TCfg& cfg, const std::string& today) {
  BackupMenu menu;
  menu.items.push_back({kSettingsItem, ko::kSettingsItem, ""});
  // Folders are backed up, and files only along with them: the shell also offers the menu for a
  // .zip file, which it shows as a folder.
  if (std::all_of(folders.begin(), folders.end(), IsFile)) return menu;
  // A selection without a name of its own (a root selected alone) gives no archive name.
  if (ArchiveBase(folders).empty()) return menu;
  const std::string name = ArchiveName(folders, today);

  const std::string here = NewArchiveName(FolderPart(folders[0]) + name);
  menu.HereName = FileNamePart(here);
  menu.items.push_back({kBackupHere, ko::BackupHereItem(menu.HereName), here});
  if (!UsableBackupFolder(cfg.BackupDir)) return menu;

  const std::string backup = NewArchiveName(InBackupFolder(cfg.BackupDir, name));
  menu.BackupName = FileNamePart(backup);
  menu.items.push_back({kBackupToFolder, ko::BackupToFolderItem(menu.BackupName), backup});
  return menu;
}

std::optional<JobTarget> CommandTarget(int offset, const std::vector<std::string>& folders, const BackupMenu& menu,
                                       const TCfg& cfgNow) {
  if (folders.empty()) return std::nullopt;
  const std::string base = FolderPart(folders[0]);
  if (offset == kBackupHere && !menu.HereName.empty()) return JobTarget{base + menu.HereName, base};
  if (offset != kBackupToFolder || menu.BackupName.empty()) return std::nullopt;
  // The backup folder may have been cleared since the menu was built: then beside the folder.
  if (cfgNow.BackupDir.empty()) return JobTarget{base + menu.BackupName, base};
  if (!UsableBackupFolder(cfgNow.BackupDir)) return std::nullopt;
  return JobTarget{InBackupFolder(cfgNow.BackupDir, menu.BackupName), base};
}

}  // namespace fernstow
