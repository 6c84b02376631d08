#pragma once
#include <functional>
#include <string>

#include "Cfg.h"
#include "IniFile.h"

namespace fernstow {

inline constexpr char kSettingsFileName[] = "Fernstow.ini";
inline constexpr char kSettingsSection[] = "cfg";

// A key could not be written: "Unable to write to " and the file's path.
class SettingsWriteError : public Error {
 public:
  explicit SettingsWriteError(const std::string& file);
};

// Reloads Cfg from the settings file; defaults where the file or a key is missing. Tells the
// user when there is no place for the file (Cfg is kept) or it cannot be read (the defaults).
// False when a file is there but could not be read: what is loaded then is not the user's, and
// saving it would replace theirs.
bool LoadSettings();
// The same for a record of the caller's own, such as a handler's on one of Explorer's threads.
bool LoadSettings(TCfg& cfg);
// Writes every key of Cfg, one write each, in key order; stops with SettingsWriteError at the
// first key it cannot write. Tells the user, writes nothing and returns false when there is no
// place for the file.
bool SaveSettings();
// The same for a record of the caller's own, such as a settings dialog's.
bool SaveSettings(const TCfg& cfg);

// The settings that a settings file holds.
TCfg ReadSettings(const IniFile& ini);
// Hands every key of `cfg` to `writeKey` as its file text, in key order.
void WriteSettings(const TCfg& cfg,
                   const std::function<void(const std::string& key, const std::string& value)>& writeKey);

// Where the notices of LoadSettings and SaveSettings go; platform::ShowWarning by default.
void SetSettingsNotifier(std::function<void(const std::string&)> notify);

}  // namespace fernstow
