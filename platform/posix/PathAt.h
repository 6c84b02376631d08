#pragma once
// Paths of any length. The system calls refuse a path of PATH_MAX bytes or more, so a longer
// one is reached by opening its folders a piece at a time, each piece relative to the last,
// and naming the last component relative to the folder that holds it.
#include <string>

namespace platform {

class PathAt {
 public:
  explicit PathAt(const std::string& path);
  ~PathAt();
  PathAt(const PathAt&) = delete;
  PathAt& operator=(const PathAt&) = delete;

  // False, with errno set, when a folder on the way could not be opened.
  bool Ok() const;
  // The folder to resolve Name() against: AT_FDCWD for a short path.
  int Dir() const { return dir_; }
  const char* Name() const { return name_.c_str(); }

 private:
  int dir_;
  int error_ = 0;
  std::string name_;
};

}  // namespace platform
