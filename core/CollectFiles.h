#pragma once
// The walk of one selected folder.
#include <string>
#include <vector>

#include "Breather.h"
#include "FileList.h"
#include "LeftOut.h"
#include "Skipped.h"
#include "settings/Cfg.h"

namespace fernstow {

// Appends every file below `dir` (no trailing separator) to `list`, depth first in the order the
// system lists each folder, the contents of a subfolder where it was met. Subfolders whose name
// is a Dir word are left out with all below them, and so is every entry the project's ignore
// files leave out (its .fernstowignore files, and with the GitIgnore setting git's own); `dir`
// itself never is. What is left out goes to `leftOut`, when set. Links to folders are
// never entered: where archives hold links they are listed as links, as are links to nothing;
// elsewhere they are skipped. FIFOs, sockets, devices and folders that cannot be listed are
// skipped, and so is a subfolder that became a link since it was listed; everything skipped goes
// to `skipped`. `breather` ticks at every entry.
void CollectFiles(const std::string& dir, FileList& list, std::vector<Skipped>& skipped, Breather& breather,
                  const TCfg& cfg, const LeftOutSink& leftOut);

}  // namespace fernstow
