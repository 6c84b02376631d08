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
  // A folder the files added under the number it gives are in; `folder` has no trailing separator
  // unless it is a root.
  std::uint32_t AddFolder(std::string folder);
  // A file `name` in the folder numbered `folder`; `isLink` when it is a link to store as a link.
  void Add(std::uint32_t folder, std::string_view name, bool isLink);

  std::size_t Size() const { return files_.size(); }
  // The full path of the file at `index`.
  std::string Path(std::size_t index) const;
  bool IsLink(std::size_t index) const { return files_[index].isLink; }
  // Takes out the files whose full path `drop` is true for, keeping the order of the rest.
  void DropIf(const std::function<bool(const std::string& path)>& drop);

 private:
  struct File {
    std::uint64_t nameAt = 0;
    std::uint32_t folder = 0;
    std::uint16_t nameLength = 0;
    bool isLink = false;
  };

  std::string PathOf(const File& file) const;

  std::vector<std::string> folders_;
  std::string names_;       // every file's name, one after another
  std::deque<File> files_;  // a deque: growing copies none
};

}  // namespace fernstow
