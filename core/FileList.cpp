#include "FileList.h"

#include <algorithm>

#include "text/PathText.h"

namespace fernstow {

std::uint32_t FileList::AddFolder(std::string folder) {
  folders_.push_back(std::move(folder));
  return static_cast<std::uint32_t>(folders_.size() - 1);
}

void FileList::Add(std::uint32_t folder, std::string_view name, bool isLink) {
  files_.push_back({names_.size(), folder, static_cast<std::uint16_t>(name.size()), isLink});
  names_.append(name);
}

std::string FileList::Path(std::size_t index) const { return PathOf(files_[index]); }

std::string FileList::PathOf(const File& file) const {
  return JoinPath(folders_[file.folder], std::string_view(names_).substr(file.nameAt, file.nameLength));
}

void FileList::DropIf(const std::function<bool(const std::string& path)>& drop) {
  std::erase_if(files_, [&](const File& file) { return drop(PathOf(file)); });
}

}  // namespace fernstow
