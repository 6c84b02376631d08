#pragma once
// What a backup did besides storing files, that the user should hear of.
#include <string>

#include "Skipped.h"

namespace fernstow {

enum class NoteKind {
  MadeBackupFolder,       // the folder the archive goes into was not there, and was made
  RemovedStaleTemporary,  // a temporary archive that no running backup holds was removed
  TookNextName,           // a file had the archive's name by its end: it took this one
  MovedToTrash,           // an older archive of the project went to the trash, to keep the newest
  KeptReadOnly,           // an older archive stayed: it is read-only
  CouldNotTrash,          // an older archive stayed: the trash could not take it
  KeptStopped,            // an older archive stayed: the backup was stopped before it went
};

struct JobNote {
  NoteKind kind;
  std::string path;
  std::string why = "";  // the system's reason, where there is one
};

// Whether a note only tells of what the user asked for (an older archive let go as Keep says):
// it goes into a log, and stops no one with a box.
bool IsRoutine(const JobNote& note);
// One line for the user: what was done, then the path.
std::string Describe(const JobNote& note, Language language);

}  // namespace fernstow
