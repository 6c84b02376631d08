#include "CollectFiles.h"

#include "WordList.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"

namespace fernstow {

void CollectFiles(const std::string& dir, std::vector<std::string>& list, Breather& breather, const TCfg& cfg) {
  const std::string prefix = dir.ends_with(platform::kSeparator) ? dir : dir + platform::kSeparator;
  platform::ForEachEntry(dir, [&](const platform::DirEntry& entry) {
    breather.Tick();
    if (!entry.isFolder) list.push_back(prefix + entry.name);
    else if (!entry.isLink && !IsExcludedDir(entry.name, cfg)) CollectFiles(prefix + entry.name, list, breather, cfg);
  });
}

}  // namespace fernstow
