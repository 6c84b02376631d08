#pragma once
// The walk of one selected folder.
#include <string>
#include <vector>

#include "Breather.h"
#include "settings/Cfg.h"

namespace fernstow {

// Appends the full path of every file below `dir` (no trailing separator) to `list`, depth first
// in the order the system lists each folder, the contents of a subfolder where it was met.
// Subfolders whose name is a Dir word are left out with all below them; `dir` itself never is.
// Folder links and junctions are not entered, so a link cycle cannot make the walk run away; a
// folder that cannot be listed is silently missing. `breather` ticks at every entry.
void CollectFiles(const std::string& dir, std::vector<std::string>& list, Breather& breather, const TCfg& cfg = Cfg);

}  // namespace fernstow
