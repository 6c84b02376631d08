#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Cfg.h"
#include "IniFile.h"
#include "lang/Language.h"

namespace fernstow {

inline constexpr char kSettingsFileName[] = "Fernstow.ini";
inline constexpr char kSettingsSection[] = "cfg";
// At most this many characters of a text are read from the settings file; a longer one is cut.
inline constexpr std::size_t kLongestText = 2047;

// Whether a text is as long as a text is read: read from the file it may have been cut, and
// stored it could not be told whole when read back.
bool AtReadingLimit(const std::string& text);

// A flag whose text in the settings file is no number, or a count's that is no count (a whole
// number of 0 or more), so that its default is in force.
struct FlagNotANumber {
  std::string key, text;
  int inForce;
  bool count = false;
};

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
// The same for a record of the caller's own, such as a handler's on one of Explorer's threads;
// `notNumbers`, where given, receives the flags whose text is no number.
bool LoadSettings(TCfg& cfg, std::vector<FlagNotANumber>* notNumbers = nullptr);
// Writes every key of Cfg in key order, every other line of the file kept, in one replacement of
// the whole file under a lock that a second saver waits for: two saves at once leave the one or
// the other, never a mixture. Throws SettingsWriteError, the file left as it was, when it cannot.
// Tells the user, writes nothing and returns false when there is no place for the file.
bool SaveSettings();
// The same for a record of the caller's own, such as a settings dialog's.
bool SaveSettings(const TCfg& cfg);

// The settings that a settings file holds; `notNumbers` as for LoadSettings.
TCfg ReadSettings(const IniFile& ini, std::vector<FlagNotANumber>* notNumbers = nullptr);
// Hands every key of `cfg` to `writeKey` as its file text, in key order.
void WriteSettings(const TCfg& cfg,
                   const std::function<void(const std::string& key, const std::string& value)>& writeKey);

// Where the notices of LoadSettings and SaveSettings go, and in which language: by default
// platform::ShowWarning, in Korean as the windows speak; the command line's are English.
void SetSettingsNotifier(std::function<void(const std::string&)> notify, Language language = Language::Korean);

}  // namespace fernstow
