#pragma once
// The files a walk found to store, each as its folder and its name: a folder's path is kept once
// for all the files in it, so that a list of a million files stays a fraction of their paths.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fernstow {

class FileList {
 public:
  // The number of a folder that no folder of the list holds.
  static constexpr std::uint32_t kNoParent = UINT32_MAX;

  // A folder the files added under the number it gives are in, met inside the folder numbered
  // `parent`; `folder` has no trailing separator unless it is a root. Its place is behind the
  // files added so far.
  std::uint32_t AddFolder(std::string folder, std::uint32_t parent = kNoParent);
  // A file `name` in the folder numbered `folder`; `isLink` when it is a link to store as a link.
  void Add(std::uint32_t folder, std::string_view name, bool isLink);

  std::size_t Size() const { return files_.size(); }
  // The full path of the file at `index`.
  std::string Path(std::size_t index) const;
  bool IsLink(std::size_t index) const { return files_[index].isLink; }
  // Takes out the files whose full path `drop` is true for, keeping the order of the rest.
  void DropIf(const std::function<bool(const std::string& path)>& drop);
  // The same for the links alone.
  void DropLinksIf(const std::function<bool(const std::string& path)>& drop);

  struct Folder {
    std::string path;
    std::size_t place = 0;  // the index of the first file after it
  };
  // The folders that hold no file of the list, in them or in any folder below, in the order they
  // were added.
  std::vector<Folder> EmptyFolders() const;

 private:
  struct File {
    std::uint64_t nameAt = 0;
    std::uint32_t folder = 0;
    std::uint16_t nameLength = 0;
    bool isLink = false;
  };
  struct ListedFolder {
    std::string path;
    std::size_t place = 0;
    std::uint32_t parent = kNoParent;
  };

  std::string PathOf(const File& file) const;
  void DropWhere(const std::function<bool(const File& file)>& drop);

  std::vector<ListedFolder> folders_;
  std::string names_;       // every file's name, one after another
  std::deque<File> files_;  // a deque: growing copies none
};

}  // namespace fernstow
