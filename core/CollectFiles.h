#pragma once
// The walk of one selected folder.
#include <string>
#include <vector>

#include "Breather.h"
#include "Skipped.h"
#include "settings/Cfg.h"

namespace fernstow {

// What the walk found to store: full paths, and which of them are links to store as links.
struct FileList {
  std::vector<std::string> paths;
  std::vector<bool> links;
};

// Appends every file below `dir` (no trailing separator) to `list`, depth first in the order the
// system lists each folder, the contents of a subfolder where it was met. Subfolders whose name
// is a Dir word are left out with all below them; `dir` itself never is. Links to folders are
// never entered: where archives hold links they are listed as links, as are links to nothing;
// elsewhere they are skipped. FIFOs, sockets, devices and folders that cannot be listed are
// skipped; everything skipped goes to `skipped`. `breather` ticks at every entry.
void CollectFiles(const std::string& dir, FileList& list, std::vector<Skipped>& skipped, Breather& breather,
                  const TCfg& cfg);

}  // namespace fernstow
