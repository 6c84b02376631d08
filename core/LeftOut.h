#pragma once
// Hears of every file and folder the rules leave out of a backup, with the rule that did: "Ext:WORD"
// or "Dir:WORD" of the user's lists, "KEY:PATTERN" of an extension row of the settings, or
// "PATH:LINE:PATTERN" of an ignore file.
#include <functional>
#include <string>

namespace fernstow {

using LeftOutSink = std::function<void(const std::string& path, bool isFolder, const std::string& rule)>;

}  // namespace fernstow
