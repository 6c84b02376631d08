#pragma once
#include <optional>
#include <string>

namespace platform {

struct SettingsFiles {
  std::string user;     // the file this user's settings are saved to
  std::string machine;  // read while `user` does not exist; empty where the system has none
};

// Where the settings file lives; nullopt when the system names no such place.
std::optional<SettingsFiles> LocateSettings(const std::string& fileName);

// The user's home folder, as a full path; nullopt when the system names none.
std::optional<std::string> HomeFolder();

}  // namespace platform
