#include "KeepNewest.h"

#include <algorithm>
#include <utility>

#include "ArchiveNaming.h"
#include "BackupJob.h"
#include "GitRepository.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"
#include "platform/Trash.h"
#include "text/PathText.h"

namespace fernstow {
namespace {

std::vector<std::string> ArchivesKeepLetsGo(const std::string& archive, int keep) {
  if (keep <= 0) return {};
  const std::string folder = FolderPart(archive), name = FileNamePart(archive);
  std::vector<platform::DirEntry> entries;
  // A link named like an archive is none of this program's: it neither takes a place nor goes.
  platform::ForEachEntry(folder, [&](const platform::DirEntry& entry) {
    if (!IsSymbolicLink(JoinPath(folder, entry.name))) entries.push_back(entry);
  });
  // Before a backup the archive is not there yet, and counts all the same.
  if (std::ranges::none_of(entries, [&](const platform::DirEntry& entry) { return entry.name == name; }))
    entries.push_back({name, platform::EntryKind::File});
  std::vector<std::string> paths;
  for (const std::string& old : ArchivesToLetGo(entries, ProjectOf(archive), keep, name))
    paths.push_back(JoinPath(folder, old));
  return paths;
}

// A read-only archive says "keep this" to a program that lets files go, though the trash would take it.
bool StaysReadOnly(const std::string& path) {
  const auto info = platform::LookUp(path);
  return info && (info->attributes & platform::attr::kReadOnly);
}

// Moves one archive to the trash, noted as moved or, with the reason, as kept.
void MoveToTrash(const std::string& path, std::vector<JobNote>& notes) {
  try {
    platform::MoveToTrash(path);
    notes.push_back({NoteKind::MovedToTrash, path});
  } catch (const platform::SystemError& error) {
    // Gone meanwhile, such as by another backup keeping the same archives: nothing was kept.
    if (error.Kind() != platform::ErrorKind::Missing) notes.push_back({NoteKind::CouldNotTrash, path, error.what()});
  }
}

}  // namespace

KeepPlan PlanKeep(const std::string& archive, int keep) {
  KeepPlan plan;
  for (std::string& path : ArchivesKeepLetsGo(archive, keep))
    (StaysReadOnly(path) ? plan.readOnly : plan.toTrash).push_back(std::move(path));
  return plan;
}

void KeepNewest(const std::string& archive, int keep, std::vector<JobNote>& notes, Breather& breather) {
  KeepPlan plan;
  try {
    plan = PlanKeep(archive, keep);
  } catch (const platform::SystemError& error) {
    notes.push_back({NoteKind::CouldNotTrash, WithoutTrailingSeparator(FolderPart(archive)), error.what()});
    return;
  }
  for (const std::string& path : plan.readOnly) notes.push_back({NoteKind::KeptReadOnly, path});
  for (auto path = plan.toTrash.begin(); path != plan.toTrash.end(); ++path) {
    // Each move is its own step, a copy across devices a long one: a stop is heard between them.
    // The archive is complete by now and stays; what went stays gone, the rest stays where it is.
    try {
      breather.Now();
    } catch (const JobCancelled&) {
      for (; path != plan.toTrash.end(); ++path) notes.push_back({NoteKind::KeptStopped, *path});
      return;
    }
    MoveToTrash(*path, notes);
  }
}

}  // namespace fernstow
