#pragma once
// The Keep setting: of a project's archives in the folder of a new one, the newest stay and the
// older go to the trash.
#include <string>
#include <vector>

#include "Breather.h"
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
// trash, kept as read-only, kept because the trash could not take it, or kept because the job was
// stopped: `breather` is asked before each move, and a stop leaves the archive just made.
void KeepNewest(const std::string& archive, int keep, std::vector<JobNote>& notes, Breather& breather);

}  // namespace fernstow
