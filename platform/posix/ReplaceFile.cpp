#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "../File.h"
#include "../SystemError.h"
#include "PathAt.h"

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

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::string target = FinalTarget(path);
  struct stat old {};
  PathAt at(target);
  const bool exists = at.Ok() && ::fstatat(at.Dir(), at.Name(), &old, 0) == 0;
  // A file without write permission is refused, also for the superuser, as a read-only file is.
  if (exists && ((old.st_mode & 0222) == 0 || ::faccessat(at.Dir(), at.Name(), W_OK, AT_EACCESS) != 0)) {
    errno = EACCES;
    ThrowLastError("Cannot write \"" + target + "\"");
  }
  const std::string fresh = target + ".new";
  try {
    {
      File file(fresh, OpenMode::Create);
      file.Write(bytes.data(), bytes.size());
    }
    PathAt copy(fresh);
    if (exists && (!copy.Ok() || ::fchmodat(copy.Dir(), copy.Name(), old.st_mode & 07777, 0) != 0))
      ThrowLastError("Cannot write \"" + fresh + "\"");
    MoveFileOver(fresh, target);
  } catch (const SystemError&) {
    try {
      RemoveFile(fresh);
    } catch (const SystemError&) {
      // The failure that left the copy behind is the one to report.
    }
    throw;
  }
}

}  // namespace platform
