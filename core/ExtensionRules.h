#pragma once
// The fixed table of extensions that a backup leaves out, each row switched by a group flag and
// an item flag of the settings.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "settings/Cfg.h"

namespace fernstow {

// "KEY:PATTERN" of the first row of the rule table that fires for the extension of `fileName`,
// KEY being the settings key of the row's item flag.
std::optional<std::string> ExtRowExcluding(const std::string& fileName, const TCfg& cfg);
// True when `enabled` and `pattern` matches the lower-case extension `ext` (dot included).
bool RuleMatches(bool enabled, const std::string& ext, const std::string& pattern);
// "*" and "?" wildcards over bytes, A to Z matched without regard to case. A double-byte
// character of `codePage` (949, 932, 936, 950) is matched by the identical character; UTF-8
// text has no byte that could be taken for an ASCII one.
bool WildMatch(std::string_view text, std::string_view mask, unsigned codePage = platform::kUtf8CodePage);

}  // namespace fernstow
