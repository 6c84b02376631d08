#pragma once
// The user's word lists (the Ext and Dir settings) and the small text reader they use.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Error.h"
#include "settings/Cfg.h"

namespace fernstow {

// "Ext:WORD" when the extension of `fileName` equals "." and a word of the Ext setting.
std::optional<std::string> ExtWordExcluding(const std::string& fileName, const TCfg& cfg);
// "Dir:WORD" when the bare folder name equals a word of the Dir setting.
std::optional<std::string> DirWordExcluding(const std::string& name, const TCfg& cfg);

// Trims codes up to 32 from both ends and keeps one space of each run of spaces.
std::string CollapseSpaces(const std::string& text);
// The token from `pos` (1-based) up to the next `delim`; `pos` moves past that delimiter.
std::string StrFind(const std::string& text, char delim, int& pos);

// A token that a "%d" or "%f" of ScanStr cannot read as its number.
class EConvertError : public Error {
 public:
  using Error::Error;
};

using ScanTarget = std::variant<std::monostate, int*, float*, std::string*>;
// Reads values from `text` as "%d", "%f" and "%s" of `format` say; returns how many it read.
int ScanStr(const std::string& text, const std::string& format, const std::vector<ScanTarget>& targets);

}  // namespace fernstow
