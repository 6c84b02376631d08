#pragma once
// What a backup left out, and why: nothing is left out without a word.
#include <string>

#include "lang/Language.h"

namespace fernstow {

enum class SkipReason {
  Fifo,              // special files are never read
  Socket,
  Device,
  NotAFile,          // no longer what the walk found (a file, a link) when its turn came
  ChangedWhileRead,  // stored as far as it was read: it shrank, grew or was written meanwhile
  Unreadable,        // a file that could not be read: no permission, held by another program
  FolderLink,        // a link to a folder, which is never followed
  DanglingLink,      // a link to nothing
  UnreadableFolder,  // a folder that could not be listed
  Vanished,          // gone before its turn
  Dropped,           // stored, then given up when the archive could not hold it (a full disk)
};

struct Skipped {
  std::string path;    // the full path; for an entry given up, its stored name
  SkipReason reason;
  std::string detail;  // the system's message, where it said one
};

// One line for the user: why, then the path or the system's message.
std::string Describe(const Skipped& skipped, Language language);

}  // namespace fernstow
