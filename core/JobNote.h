#pragma once
// What a backup did besides storing files, that the user should hear of.
#include <string>

#include "Skipped.h"

namespace fernstow {

enum class NoteKind {
  MadeBackupFolder,       // the folder the archive goes into was not there, and was made
  RemovedStaleTemporary,  // a temporary archive that no running backup holds was removed
  TookNextName,           // a file had the archive's name by its end: it took this one
};

struct JobNote {
  NoteKind kind;
  std::string path;
};

// One line for the user: what was done, then the path.
std::string Describe(const JobNote& note, Language language);

}  // namespace fernstow
