#include "JobNote.h"

#include "lang/English.h"
#include "lang/Korean.h"

namespace fernstow {

bool IsRoutine(const JobNote& note) { return note.kind == NoteKind::MovedToTrash; }

std::string Describe(const JobNote& note, Language language) {
  const bool korean = language == Language::Korean;
  const char* what = "";
  switch (note.kind) {
    case NoteKind::MadeBackupFolder: what = korean ? ko::kNoteMadeFolder : en::kNoteMadeFolder; break;
    case NoteKind::RemovedStaleTemporary: what = korean ? ko::kNoteRemovedStale : en::kNoteRemovedStale; break;
    case NoteKind::TookNextName: what = korean ? ko::kNoteTookNextName : en::kNoteTookNextName; break;
    case NoteKind::MovedToTrash: what = korean ? ko::kNoteMovedToTrash : en::kNoteMovedToTrash; break;
    case NoteKind::KeptReadOnly: what = korean ? ko::kNoteKeptReadOnly : en::kNoteKeptReadOnly; break;
    case NoteKind::CouldNotTrash: what = korean ? ko::kNoteCouldNotTrash : en::kNoteCouldNotTrash; break;
    case NoteKind::KeptStopped:
      what = korean ? ko::kNoteKeptStopped : en::kNoteKeptStopped;
      break;
  }
  return std::string(what) + ": " + note.path + (note.why.empty() ? "" : " (" + note.why + ")");
}

}  // namespace fernstow
