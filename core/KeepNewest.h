#pragma once
// The Keep setting: of a project's archives in the folder of a new one, the newest stay and the
// older go to the trash.
#include <string>
#include <vector>

#include "JobNote.h"

namespace fernstow {

// The archives of `archive`'s project in its folder that keeping the newest `keep` lets go once
// `archive` is there, full paths, oldest first; none for `keep` 0. Throws platform::SystemError
// when the folder cannot be listed.
std::vector<std::string> ArchivesKeepLetsGo(const std::string& archive, int keep);

// Whether an archive that keeping lets go stays all the same: a read-only one says "keep this" to
// a program that lets files go, though the trash would take it.
bool StaysReadOnly(const std::string& path);

// Moves those of `archive` (just made) to the trash, each noted in `notes`: moved, kept as
// read-only, or kept because the trash could not take it.
void KeepNewest(const std::string& archive, int keep, std::vector<JobNote>& notes);

}  // namespace fernstow
