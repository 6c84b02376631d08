#include "Settings.h"

#include "lang/English.h"
#include "lang/Korean.h"
#include "platform/FileSystem.h"
#include "platform/Notice.h"
#include "platform/SettingsLocation.h"
#include "platform/SystemError.h"
#include "text/PathText.h"
#include "text/WholeNumber.h"

namespace fernstow {
namespace {

constexpr std::size_t kLongestText = 2047;

std::function<void(const std::string&)>& Notifier() {
  static std::function<void(const std::string&)> notify = platform::ShowWarning;
  return notify;
}

// A flag's text is a whole number, true when not zero ("0x10", "$10", "-1" and "2" are true,
// "0x0" false); any other text, the empty one included, gives the key's default.
bool ReadFlag(const std::optional<std::string>& text, bool byDefault) {
  const auto number = ReadWholeNumber(text.value_or(""));
  return number ? *number != 0 : byDefault;
}

// At most 2047 characters of a value are read; a character is never cut in two.
std::string ReadText(const std::optional<std::string>& text) {
  std::string value = text.value_or("");
  std::size_t characters = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;
    if (++characters > kLongestText) return value.substr(0, i);
  }
  return value;
}

}  // namespace

SettingsWriteError::SettingsWriteError(const std::string& file) : Error(en::UnableToWrite(file)) {}

TCfg ReadSettings(const IniFile& ini) {
  TCfg cfg;
  for (const auto& key : kFlagKeys) cfg.*key.field = ReadFlag(ini.Get(kSettingsSection, key.name), key.byDefault);
  for (const auto& key : kTextKeys) cfg.*key.field = ReadText(ini.Get(kSettingsSection, key.name));
  return cfg;
}

void WriteSettings(const TCfg& cfg,
                   const std::function<void(const std::string& key, const std::string& value)>& writeKey) {
  for (const auto& key : kFlagKeys) writeKey(key.name, cfg.*key.field ? "1" : "0");
  for (const auto& key : kTextKeys) writeKey(key.name, cfg.*key.field);
}

void SetSettingsNotifier(std::function<void(const std::string&)> notify) { Notifier() = std::move(notify); }

bool LoadSettings() { return LoadSettings(Cfg); }

bool LoadSettings(TCfg& cfg) {
  const auto files = platform::LocateSettings(kSettingsFileName);
  if (!files) {
    Notifier()(ko::kCannotReadSettings);
    return true;  // no file to lose
  }
  const bool own = platform::LookUp(files->user).has_value();
  const std::string& path = own || files->machine.empty() ? files->user : files->machine;
  try {
    cfg = ReadSettings(IniFile::Load(path));
  } catch (const IniFileError& error) {
    cfg = DefaultCfg();  // never weaker than a first start: the rules stay on
    Notifier()(std::string(ko::kCannotReadSettings) + "\n" + error.what());
    return false;
  }
  return true;
}

bool SaveSettings() { return SaveSettings(Cfg); }

bool SaveSettings(const TCfg& cfg) {
  const auto files = platform::LocateSettings(kSettingsFileName);
  if (!files) {
    Notifier()(ko::kCannotMakeSettings);
    return false;
  }
  const std::string& path = files->user;
  platform::CreateFolders(WithoutTrailingSeparator(FolderPart(path)));  // a failure shows at the first key
  WriteSettings(cfg, [&](const std::string& key, const std::string& value) {
    try {
      WriteProfileString(path, kSettingsSection, key, value);
    } catch (const IniFileError&) {
      throw SettingsWriteError(path);
    }
  });
  return true;
}

}  // namespace fernstow
