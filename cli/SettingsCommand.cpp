#include <cstdio>
#include <optional>

#include "Commands.h"
#include "lang/English.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "platform/SettingsLocation.h"
#include "settings/Settings.h"
#include "text/PathText.h"
#include "text/Printable.h"

namespace fernstow::cli {
namespace {

std::optional<bool> FlagValue(const std::string& text) {
  const std::string value = LowerAscii(text);
  if (value == "1" || value == "true") return true;
  if (value == "0" || value == "false") return false;
  return std::nullopt;
}

// The backup folder as it is kept: a full path, since a relative one would depend on where a
// command runs, and a leading "~" the home folder, as a shell has it; "" with the reason in `why`
// when it cannot be.
std::string BackupFolderPath(const std::string& value, std::string& why) {
  if (!value.starts_with('~')) return platform::FullPath(value);
  if (value.size() > 1 && value[1] != '/' && value[1] != platform::kSeparator) {
    why = en::TildeOfOtherUser(value);  // "~name" would be another user's home to a shell
    return "";
  }
  const auto home = platform::HomeFolder();
  if (!home) why = en::kHomeUnknown;
  return home ? platform::FullPath(*home + value.substr(1)) : "";
}

// Sets one Key=value in `cfg`; the reason it cannot, or "" when it did.
std::string Assign(TCfg& cfg, const std::string& assignment) {
  const auto eq = assignment.find('=');
  if (eq == std::string::npos) return en::NotKeyValue(assignment);
  const std::string key = LowerAscii(assignment.substr(0, eq)), value = assignment.substr(eq + 1);
  // A line break would end the value's line in the settings file and begin another key.
  if (value.find_first_of("\r\n") != std::string::npos) return en::kLineBreakInSetting;
  for (const auto& flag : kFlagKeys) {
    if (LowerAscii(flag.name) != key) continue;
    const auto on = FlagValue(value);
    if (!on) return en::NotAFlagValue(value, flag.name);
    cfg.*flag.field = *on;
    return "";
  }
  for (const auto& text : kTextKeys) {
    if (LowerAscii(text.name) != key) continue;
    std::string why;
    // Stored as it is read back: blanks around a value are no part of it.
    const std::string trimmed = TrimControls(value);
    const std::string kept = text.field == &TCfg::BackupDir && !trimmed.empty() ? BackupFolderPath(trimmed, why) : trimmed;
    if (!why.empty()) return why;
    if (AtReadingLimit(kept)) return en::SettingTooLong(text.name, kLongestText - 1);
    cfg.*text.field = kept;
    return "";
  }
  for (const auto& count : kCountKeys) {
    if (LowerAscii(count.name) != key) continue;
    const auto number = ReadCount(value);
    if (!number) return en::NotACountValue(value, count.name);
    cfg.*count.field = *number;
    return "";
  }
  return en::UnknownSetting(assignment.substr(0, eq));
}

}  // namespace

int SettingsCommand(const std::vector<std::string>& args) {
  std::vector<FlagNotANumber> notNumbers;
  const bool loaded = LoadSettings(Cfg, &notNumbers);
  for (const FlagNotANumber& flag : notNumbers)
    Tell(flag.count ? en::NotACount(flag.key, flag.text, flag.inForce)
                    : en::FlagNotANumber(flag.key, flag.text, flag.inForce));
  if (args.empty()) {
    WriteSettings(Cfg, [](const std::string& key, const std::string& value) {
      std::printf("%s=%s\n", key.c_str(), Printable(value).c_str());
    });
    return kSuccess;
  }
  if (!loaded) return kFailure;  // a file that could not be read is never replaced
  TCfg changed = Cfg;
  for (const auto& assignment : args)
    if (const std::string why = Assign(changed, assignment); !why.empty()) return BadUsage(why);
  Cfg = changed;
  return SaveSettings() ? kSuccess : kFailure;
}

}  // namespace fernstow::cli
