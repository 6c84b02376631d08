#include "OwnSettings.h"

#include <windows.h>

#include <cstdio>

#include "platform/SettingsLocation.h"
#include "settings/Settings.h"

namespace fernstow::test {

OwnSettings::OwnSettings() : appData_("APPDATA", home_.Path()) {}

void OwnSettings::SetBackupDir(const std::string& dir) {
  Cfg = DefaultCfg();
  Cfg.BackupDir = dir;
  SaveSettings();
}

std::string OwnSettings::File() { return platform::LocateSettings(kSettingsFileName)->user; }

std::string Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
  return text;
}

}  // namespace fernstow::test
