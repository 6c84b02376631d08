#include <cstdlib>

#include "../SettingsLocation.h"

namespace platform {

std::optional<std::string> HomeFolder() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return std::nullopt;
  return std::string(home);
}

std::optional<SettingsFiles> LocateSettings(const std::string& fileName) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else if (const auto home = HomeFolder()) {
    folder = *home + "/.config";
  } else {
    return std::nullopt;
  }
  return SettingsFiles{folder + "/fernstow/" + fileName, ""};
}

}  // namespace platform
