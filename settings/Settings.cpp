#include "Settings.h"

#include <algorithm>

#include "lang/English.h"
#include "lang/Korean.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/Notice.h"
#include "platform/SettingsLocation.h"
#include "platform/SystemError.h"
#include "text/PathText.h"
#include "text/WholeNumber.h"

namespace fernstow {
namespace {

// Beside the settings file, never the file itself: a save replaces the file by a fresh copy, so
// a lock on it would stay with the old copy while the next saver locks the new one.
constexpr char kLockSuffix[] = ".lock";

struct Notices {
  std::function<void(const std::string&)> notify = platform::ShowWarning;
  Language language = Language::Korean;
};

Notices& TheNotices() {
  static Notices notices;
  return notices;
}

// Tells the user the notice in their language, and below it the system's reason where there is one.
void Notify(const char* korean, const char* english, const std::string& reason = "") {
  const Notices& notices = TheNotices();
  const std::string text = notices.language == Language::Korean ? korean : english;
  notices.notify(reason.empty() ? text : text + "\n" + reason);
}

// A character as the reader counts it: a UTF-8 sequence, or a byte that begins none.
bool BeginsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// At most kLongestText characters of a value are read; a character is never cut in two.
std::string ReadText(const std::optional<std::string>& text) {
  std::string value = text.value_or("");
  std::size_t characters = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (BeginsCharacter(value[i]) && ++characters > kLongestText) return value.substr(0, i);
  }
  return value;
}

}  // namespace

SettingsWriteError::SettingsWriteError(const std::string& file) : Error(en::UnableToWrite(file)) {}

bool AtReadingLimit(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), BeginsCharacter)) >= kLongestText;
}

// A flag's text is a whole number, true when not zero ("0x10", "$10", "-1" and "2" are true,
// "0x0" false); any other text, the empty one included, gives the key's default.
TCfg ReadSettings(const IniFile& ini, std::vector<FlagNotANumber>* notNumbers) {
  TCfg cfg;
  for (const auto& key : kFlagKeys) {
    const std::string text = ini.Get(kSettingsSection, key.name).value_or("");
    const auto number = ReadWholeNumber(text);
    cfg.*key.field = number ? *number != 0 : key.byDefault;
    if (!number && !text.empty() && notNumbers) notNumbers->push_back({key.name, text, key.byDefault});
  }
  for (const auto& key : kTextKeys) cfg.*key.field = ReadText(ini.Get(kSettingsSection, key.name));
  for (const auto& key : kCountKeys) {
    const std::string text = ini.Get(kSettingsSection, key.name).value_or("");
    const auto count = ReadCount(text);
    cfg.*key.field = count.value_or(key.byDefault);
    if (!count && !text.empty() && notNumbers) notNumbers->push_back({key.name, text, key.byDefault, true});
  }
  return cfg;
}

void WriteSettings(const TCfg& cfg,
                   const std::function<void(const std::string& key, const std::string& value)>& writeKey) {
  for (const auto& key : kFlagKeys) writeKey(key.name, cfg.*key.field ? "1" : "0");
  for (const auto& key : kTextKeys) writeKey(key.name, cfg.*key.field);
  for (const auto& key : kCountKeys) writeKey(key.name, std::to_string(cfg.*key.field));
}

void SetSettingsNotifier(std::function<void(const std::string&)> notify, Language language) {
  TheNotices() = {std::move(notify), language};
}

bool LoadSettings() { return LoadSettings(Cfg); }

bool LoadSettings(TCfg& cfg, std::vector<FlagNotANumber>* notNumbers) {
  const auto files = platform::LocateSettings(kSettingsFileName);
  if (!files) {
    Notify(ko::kCannotReadSettings, en::kCannotReadSettings);
    return true;  // no file to lose
  }
  const bool own = platform::LookUp(files->user).has_value();
  const std::string& path = own || files->machine.empty() ? files->user : files->machine;
  try {
    cfg = ReadSettings(IniFile::Load(path), notNumbers);
  } catch (const IniFileError& error) {
    cfg = DefaultCfg();  // never weaker than a first start: the rules stay on
    Notify(ko::kCannotReadSettings, en::kCannotReadSettings, error.what());
    return false;
  }
  return true;
}

bool SaveSettings() { return SaveSettings(Cfg); }

bool SaveSettings(const TCfg& cfg) {
  const auto files = platform::LocateSettings(kSettingsFileName);
  if (!files) {
    Notify(ko::kCannotMakeSettings, en::kCannotMakeSettings);
    return false;
  }
  const std::string& path = files->user;
  try {
    platform::CreateFolders(WithoutTrailingSeparator(FolderPart(path)));  // a failure shows at the lock
    const platform::FileLock lock(path + kLockSuffix);
    // Read under the lock: the lines of the file that are not ours are the latest saver's.
    IniFile ini = IniFile::Load(path);
    WriteSettings(cfg,
                  [&](const std::string& key, const std::string& value) { ini.Set(kSettingsSection, key, value); });
    ini.Save(path);
  } catch (const IniFileError&) {
    throw SettingsWriteError(path);
  } catch (const platform::SystemError&) {
    throw SettingsWriteError(path);
  }
  return true;
}

}  // namespace fernstow
