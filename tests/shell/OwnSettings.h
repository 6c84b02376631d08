#pragma once
// A settings file of the test's own: the module reads it from APPDATA, which points into a
// temporary folder for the life of the object.
#include <string>

#include "support/TempFolder.h"

namespace fernstow::test {

class OwnSettings {
 public:
  OwnSettings();

  // Saves the default settings with this backup folder ("" for beside the selected folder).
  static void SetBackupDir(const std::string& dir);
  // The settings file the module reads and writes.
  static std::string File();

 private:
  TempFolder home_;
  ScopedEnv appData_;
};

// Today's date as archive names carry it (YYYYMMDD), by the local clock the module reads.
std::string Today();

}  // namespace fernstow::test
