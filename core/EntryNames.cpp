#include "EntryNames.h"

#include <algorithm>

#include "platform/PathStyle.h"
#include "text/PathText.h"
#include "zip/ZipNames.h"

namespace fernstow {

std::size_t NameStart(const std::vector<std::string>& folders) { return CommonFolder(folders).size(); }

std::string EntryName(const std::string& path, std::size_t nameStart) {
  if (nameStart > 0) return path.substr(nameStart);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 1) + path.substr(2);
  return path.substr(std::min(path.find_first_not_of(platform::kSeparator), path.size()));
}

// The folders of every file are part of its name: only the folders that hold no file need a look
// of their own.
bool NamesFitAnsi(const FileList& files, const std::vector<FileList::Folder>& folders, std::size_t nameStart) {
  for (std::size_t i = 0; i < files.Size(); ++i)
    if (!FitsAnsi(EntryName(files.Path(i), nameStart))) return false;
  return std::all_of(folders.begin(), folders.end(),
                     [&](const FileList::Folder& folder) { return FitsAnsi(EntryName(folder.path, nameStart)); });
}

}  // namespace fernstow
