#pragma once
// What the context menu offers for a selection, and what each of its commands hands to the job.
// The shell handler only inserts these items.
#include <optional>
#include <string>
#include <vector>

#include "settings/Cfg.h"

namespace fernstow {

enum MenuOffset { kSettingsItem = 0, kBackupHere = 1, kBackupToFolder = 2 };

struct MenuItem {
  int offset;
  std::string caption;
  std::string archivePath;  // the archive a backup item writes; empty for the settings item
};

struct BackupMenu {
  std::vector<MenuItem> items;
  std::string HereName;    // file name of the offset-1 archive, as its caption shows it
  std::string BackupName;  // file name of the offset-2 archive, as its caption shows it
};

// Whether the backup folder setting names a folder the menu offers to back up into.
bool UsableBackupFolder(const std::string& backupDir);

// The items offered for `folders` (full paths in the shell's order) under `cfg` on the day `today`.
BackupMenu BuildMenu(const std::vector<std::string>& folders, const TCfg& cfg, const std::string& today);

struct JobTarget {
  std::string zipFile;  // the archive to write
  std::string baseDir;  // the folder the entry names are relative to, with its trailing separator
};

// What a picked backup command hands to the job, with the names the menu showed and the
// settings as they are now; nullopt for the settings item, an unknown offset, no selection, or
// a backup folder that is no full path.
std::optional<JobTarget> CommandTarget(int offset, const std::vector<std::string>& folders, const BackupMenu& menu,
                                       const TCfg& cfgNow);

}  // namespace fernstow
