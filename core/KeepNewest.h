#pragma once
// The Keep setting: of a project's archives in the folder of a new one, the newest stay and the
// older go to the trash.
#include <string>
#include <vector>

#include "JobNote.h"

namespace fernstow {

// What keeping the newest `keep` of `archive`'s project in its folder does once `archive` is
// there: the older archives, full paths, oldest first; none for `keep` 0.
struct KeepPlan {
  std::vector<std::string> toTrash;
  std::vector<std::string> readOnly;  // older all the same, but they stay: read-only says "keep this"
};

// Throws platform::SystemError when the folder cannot be listed.
KeepPlan PlanKeep(const std::string& archive, int keep);

// Carries out the plan for `archive` (just made), each archive noted in `notes`: moved to the
// trash, kept as read-only, or kept because the trash could not take it.
void KeepNewest(const std::string& archive, int keep, std::vector<JobNote>& notes);

}  // namespace fernstow
