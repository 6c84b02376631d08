#pragma once
// A new archive written under a name of its own beside its final name, so that the final name
// never holds a half-written file. Keep gives it the final name: replacing a file that had that
// name when the archive was begun, as the name was chosen for it; but never one that came while
// it was written, such as another backup's of the same name, for which it takes the next free
// number instead. Not kept, the file is removed when the object goes.
#include <string>

namespace fernstow {

inline constexpr char kUnverifiedSuffix[] = ".unverified";

class PendingArchive {
 public:
  // Creates the empty file; throws SystemError when it cannot be made.
  explicit PendingArchive(std::string finalPath);
  ~PendingArchive();
  PendingArchive(const PendingArchive&) = delete;
  PendingArchive& operator=(const PendingArchive&) = delete;

  // Where the archive is: its pending name, or once kept its final one.
  const std::string& Path() const { return path_; }
  // Throws SystemError when no final name can be given; the file then stays as it is.
  void Keep();
  // Gives the archive the final name with kUnverifiedSuffix behind it, and "-2", "-3"... when
  // that is taken: a name that says the archive failed verification, and that no backup takes
  // or removes. Throws SystemError when none can be given; the file then stays as it is.
  void KeepUnverified();

 private:
  std::string finalPath_;
  std::string path_;
  bool replace_;  // the final name was taken when the archive was begun
  bool kept_ = false;
};

}  // namespace fernstow
