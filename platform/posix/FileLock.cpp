#include "../FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "../SystemError.h"
#include "PathAt.h"
#include "lang/English.h"

namespace platform {

FileLock::FileLock(const std::string& path) : handle_(-1) {
  PathAt at(path);
  const int fd = at.Ok() ? ::openat(at.Dir(), at.Name(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600) : -1;
  if (fd < 0) ThrowLastError(fernstow::en::CannotOpen(path));
  // flock, not fcntl: its lock belongs to the open file, so that two takers in one process exclude
  // each other too, and closing another descriptor of the file never drops it.
  int result;
  while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    ThrowLastError(fernstow::en::CannotLock(path));
  }
  handle_ = fd;
}

FileLock::~FileLock() { ::close(static_cast<int>(handle_)); }

}  // namespace platform
