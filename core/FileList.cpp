#include "FileList.h"

#include "text/PathText.h"

namespace fernstow {

std::uint32_t FileList::AddFolder(std::string folder, std::uint32_t parent) {
  folders_.push_back({std::move(folder), files_.size(), parent});
  return static_cast<std::uint32_t>(folders_.size() - 1);
}

void FileList::Add(std::uint32_t folder, std::string_view name, bool isLink) {
  files_.push_back({names_.size(), folder, static_cast<std::uint16_t>(name.size()), isLink});
  names_.append(name);
}

std::string FileList::Path(std::size_t index) const { return PathOf(files_[index]); }

std::string FileList::PathOf(const File& file) const {
  return JoinPath(folders_[file.folder].path, std::string_view(names_).substr(file.nameAt, file.nameLength));
}

void FileList::DropIf(const std::function<bool(const std::string& path)>& drop) {
  DropWhere([&](const File& file) { return drop(PathOf(file)); });
}

void FileList::DropLinksIf(const std::function<bool(const std::string& path)>& drop) {
  DropWhere([&](const File& file) { return file.isLink && drop(PathOf(file)); });
}

// Folders were added in the order of their places, so one pass moves each place back by the
// files dropped before it.
void FileList::DropWhere(const std::function<bool(const File& file)>& drop) {
  std::size_t kept = 0, folder = 0;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    for (; folder < folders_.size() && folders_[folder].place <= i; ++folder) folders_[folder].place = kept;
    if (!drop(files_[i])) files_[kept++] = files_[i];
  }
  for (; folder < folders_.size(); ++folder) folders_[folder].place = kept;
  files_.resize(kept);
}

std::vector<FileList::Folder> FileList::EmptyFolders() const {
  std::vector<bool> holds(folders_.size());
  for (const File& file : files_) holds[file.folder] = true;
  // A folder is added after the folder it is in: from the last to the first, each tells its parent.
  for (std::size_t i = folders_.size(); i-- > 0;)
    if (holds[i] && folders_[i].parent != kNoParent) holds[folders_[i].parent] = true;
  std::vector<Folder> empty;
  for (std::size_t i = 0; i < folders_.size(); ++i)
    if (!holds[i]) empty.push_back({folders_[i].path, folders_[i].place});
  return empty;
}

}  // namespace fernstow
