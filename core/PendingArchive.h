#pragma once
// A new archive written under a name of its own beside its final name, so that the final name
// never holds a half-written file: Keep gives it the final name, replacing any file there; else
// it is removed when the object goes.
#include <string>

namespace fernstow {

class PendingArchive {
 public:
  // Creates the empty file; throws SystemError when it cannot be made.
  explicit PendingArchive(std::string finalPath);
  ~PendingArchive();
  PendingArchive(const PendingArchive&) = delete;
  PendingArchive& operator=(const PendingArchive&) = delete;

  const std::string& Path() const { return path_; }
  void Keep();

 private:
  std::string finalPath_;
  std::string path_;
  bool kept_ = false;
};

}  // namespace fernstow
