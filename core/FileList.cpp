#include "FileList.h"

#include <algorithm>

#include "platform/PathStyle.h"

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
  const std::string& folder = folders_[file.folder];
  const std::string_view name = std::string_view(names_).substr(file.nameAt, file.nameLength);
  std::string path = folder;
  if (!folder.ends_with(platform::kSeparator)) path += platform::kSeparator;
  return path.append(name);
}

void FileList::DropIf(const std::function<bool(const std::string& path)>& drop) {
  std::erase_if(files_, [&](const File& file) { return drop(PathOf(file)); });
}

}  // namespace fernstow
