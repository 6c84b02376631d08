#pragma once
// What a backup of some folders holds: the files and empty folders the walk finds and the rules
// let in. The job and a preview find it the same way.
#include <functional>
#include <string>
#include <vector>

#include "Breather.h"
#include "FileList.h"
#include "LeftOut.h"
#include "Skipped.h"
#include "settings/Cfg.h"

namespace fernstow {

struct Selection {
  FileList files;
  std::vector<FileList::Folder> emptyFolders;  // walked folders that hold no admitted file
  std::size_t listed = 0;    // files the walk found, a backup's own files aside
  std::size_t excluded = 0;  // of them, files the extension rules left out
  std::vector<Skipped> skipped;

  // Calls `file` with each admitted file's index and `folder` with each empty folder, in the
  // order of the archive: an empty folder where the walk met it.
  void InOrder(const std::function<void(std::size_t file)>& file,
               const std::function<void(const FileList::Folder& folder)>& folder) const;
};

// Walks `folders` (each once: one that the walk of another reaches is walked as part of it) and
// admits what `cfg`'s rules let in. Files `isOwn` is true for (a backup's own archives) are left
// out before any rule; `leftOut`, when set, hears of everything the rules leave out.
Selection Select(const std::vector<std::string>& folders, const TCfg& cfg, Breather& breather,
                 const std::function<bool(const std::string& path)>& isOwn, const LeftOutSink& leftOut = {});

}  // namespace fernstow
