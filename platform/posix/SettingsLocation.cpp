#include <cstdlib>

#include "../SettingsLocation.h"

namespace platform {

std::optional<SettingsFiles> LocateSettings(const std::string& fileName) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    folder = std::string(home) + "/.config";
  } else {
    return std::nullopt;
  }
  return SettingsFiles{folder + "/fernstow/" + fileName, ""};
}

}  // namespace platform
