#pragma once
// What a backup left out, and why: nothing is left out without a word.
#include <string>

namespace fernstow {

enum class SkipReason {
  Fifo,              // special files are never read
  Socket,
  Device,
  NotAFile,          // became something other than a regular file before its turn
  FolderLink,        // a link to a folder, which is never followed
  DanglingLink,      // a link to nothing
  UnreadableFolder,  // a folder that could not be listed
  Vanished,          // gone before its turn
};

struct Skipped {
  std::string path;
  SkipReason reason;
  std::string detail;  // the system's message, where it said one
};

// One line for the user: why, then the path or the system's message.
std::string Describe(const Skipped& skipped);

}  // namespace fernstow
