#include "PathAt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Well below PATH_MAX, so that every piece handed to the system fits with room to spare.
constexpr std::size_t kLongestPiece = 3072;

// Opens a folder only to look things up in it: no permission to read it is needed.
#ifdef O_PATH
constexpr int kSearchOnly = O_PATH;
#else
constexpr int kSearchOnly = O_RDONLY;
#endif

}  // namespace

PathAt::PathAt(const std::string& path) : dir_(AT_FDCWD), name_(path) {
  if (path.size() <= kLongestPiece) return;
  std::size_t start = 0;
  // Each piece ends at a separator, so the name left at the end is one or more whole components.
  while (path.size() - start > kLongestPiece) {
    std::size_t cut = path.rfind('/', start + kLongestPiece);
    if (cut == std::string::npos || cut < start) cut = path.find('/', start + 1);
    if (cut == std::string::npos) break;  // one component longer than any the system allows
    const std::string piece = path.substr(start, cut - start + 1);
    const int next = ::openat(dir_, piece.c_str(), kSearchOnly | O_DIRECTORY | O_CLOEXEC);
    error_ = errno;
    if (dir_ != AT_FDCWD) ::close(dir_);
    if (next < 0) {
      dir_ = -1;
      return;
    }
    dir_ = next;
    // A doubled separator at the cut must not make the next piece an absolute path.
    start = path.find_first_not_of('/', cut + 1);
    if (start == std::string::npos) start = path.size();
  }
  name_ = start < path.size() ? path.substr(start) : ".";
}

PathAt::~PathAt() {
  if (dir_ >= 0) ::close(dir_);
}

bool PathAt::Ok() const {
  if (dir_ != -1) return true;
  errno = error_;
  return false;
}

}  // namespace platform
