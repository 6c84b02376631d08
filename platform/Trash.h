#pragma once
#include <string>

namespace platform {

// Moves the file at `path` (a full path) to the user's trash, from where a file manager can put
// it back: the Recycle Bin on Windows, the freedesktop.org trash on Linux. Throws SystemError,
// the file left where it is, when the trash cannot take it: nothing is ever deleted outright.
void MoveToTrash(const std::string& path);

}  // namespace platform
