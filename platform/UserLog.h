#pragma once
#include <string>

namespace platform {

// Where Fernstow writes what it would have shown to a user it cannot reach: on Linux
// $XDG_STATE_HOME/fernstow/log (by default ~/.local/state/fernstow/log); "" when the system
// names no such place.
std::string UserLogPath();
// Appends `text` to the file at `path`, making its folders, which only the user may enter.
// Throws SystemError when it cannot.
void AppendToLog(const std::string& path, const std::string& text);

}  // namespace platform
