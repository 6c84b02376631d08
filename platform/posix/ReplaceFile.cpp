#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "../File.h"
#include "../SystemError.h"
#include "PathAt.h"
#include "lang/English.h"

namespace platform {
namespace {

// The file that `path` names once its symbolic links are followed; it need not exist.
std::string FinalTarget(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    PathAt at(path);
    struct stat st {};
    if (!at.Ok() || ::fstatat(at.Dir(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
      return path;
    std::string target = ReadLink(path).target;
    if (target.empty() || target[0] != '/') target = path.substr(0, path.rfind('/') + 1) + target;
    path = target;
  }
  return path;  // a loop of links: creating the copy beside it reports what is wrong
}

// The old file's permissions, and for the superuser its owner, go to the copy before anything is
// written into it, so that a private file is never readable by others on the way.
void TakeOver(const std::string& copy, const struct stat& old) {
  PathAt at(copy);
  if (!at.Ok() || ::fchmodat(at.Dir(), at.Name(), old.st_mode & 07777, 0) != 0 ||
      (::geteuid() == 0 && ::fchownat(at.Dir(), at.Name(), old.st_uid, old.st_gid, 0) != 0))
    ThrowLastError(fernstow::en::CannotWrite(copy));
}

// Execute permission wherever the copy may be read, as chmod +x gives it under the umask.
void MakeRunnable(const std::string& copy) {
  PathAt at(copy);
  struct stat st {};
  if (!at.Ok() || ::fstatat(at.Dir(), at.Name(), &st, 0) != 0 ||
      ::fchmodat(at.Dir(), at.Name(), (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2), 0) != 0)
    ThrowLastError(fernstow::en::CannotWrite(copy));
}

void DiscardQuietly(const std::string& path) {
  try {
    RemoveFile(path);
  } catch (const SystemError&) {
    // The failure that left the copy behind is the one to report.
  }
}

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes, Runnable runnable) {
  const std::string target = FinalTarget(path);
  struct stat old {};
  PathAt at(target);
  const bool exists = at.Ok() && ::fstatat(at.Dir(), at.Name(), &old, 0) == 0;
  // A file without write permission is refused, also for the superuser, as a read-only file is.
  if (exists && ((old.st_mode & 0222) == 0 || ::faccessat(at.Dir(), at.Name(), W_OK, AT_EACCESS) != 0)) {
    errno = EACCES;
    ThrowLastError(fernstow::en::CannotWrite(target));
  }
  std::string fresh;
  try {
    {
      File file = CreateUniqueFile(target + ".", ".new", fresh);
      if (exists) TakeOver(fresh, old);
      if (runnable == Runnable::Yes) MakeRunnable(fresh);
      file.Write(bytes.data(), bytes.size());
      file.Sync();
    }
    MoveFileOver(fresh, target);
  } catch (const SystemError&) {
    if (!fresh.empty()) DiscardQuietly(fresh);
    throw;
  }
}

}  // namespace platform
