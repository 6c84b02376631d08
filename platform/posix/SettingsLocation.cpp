#include "../Environment.h"
#include "../SettingsLocation.h"

namespace platform {

std::optional<std::string> HomeFolder() {
  const auto home = EnvironmentValue("HOME");
  if (!home || !home->starts_with('/')) return std::nullopt;
  return home;
}

std::optional<SettingsFiles> LocateSettings(const std::string& fileName) {
  const auto config = EnvironmentValue("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config->starts_with('/')) {
    folder = *config;
  } else if (const auto home = HomeFolder()) {
    folder = *home + "/.config";
  } else {
    return std::nullopt;
  }
  return SettingsFiles{folder + "/fernstow/" + fileName, ""};
}

}  // namespace platform
