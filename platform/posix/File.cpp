#include "../File.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "../SystemError.h"
#include "FileInfo.h"
#include "PathAt.h"
#include "lang/English.h"

namespace platform {
namespace {

// O_NONBLOCK: opening a FIFO or a terminal must not wait; a regular file ignores the flag.
constexpr int kAlways = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

int Flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read: return O_RDONLY;
    case OpenMode::ReadWrite: return O_RDWR;
    case OpenMode::Create: return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::CreateNew: return O_RDWR | O_CREAT | O_EXCL;
    case OpenMode::CreateLocked:
    case OpenMode::Temporary: break;  // made by OpenLocked and OpenTemporary
  }
  return O_RDONLY;
}

// A temporary file loses its name at once, so that nothing is left behind however the process ends.
int OpenTemporary(const std::string& folder, std::string& path) {
  const char* tmp = std::getenv("TMPDIR");
  path = (folder.empty() ? std::string(tmp && *tmp ? tmp : "/tmp") : folder) + "/fernstow-XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

// A file under a lease (a Samba oplock) refuses a non-blocking open with EWOULDBLOCK; only a
// regular file can be leased, so opening it again may wait.
int OpenPath(const std::string& path, int flags, mode_t mode) {
  PathAt at(path);
  if (!at.Ok()) return -1;
  const int fd = ::openat(at.Dir(), at.Name(), flags | kAlways, mode);
  if (fd >= 0 || errno != EWOULDBLOCK) return fd;
  return ::openat(at.Dir(), at.Name(), (flags | kAlways) & ~O_NONBLOCK, mode);
}

// Whether `path` still names the file open as `fd`.
bool StillNamed(const std::string& path, int fd) {
  PathAt at(path);
  struct stat held {}, named {};
  return at.Ok() && ::fstat(fd, &held) == 0 && ::fstatat(at.Dir(), at.Name(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A new file, locked from just after its making. A remover that found it unlocked in between
// holds the lock and removes it: the name is then made again, or when taken meanwhile refused
// as existing.
int OpenLocked(const std::string& path) {
  constexpr int kTries = 100;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const int fd = OpenPath(path, O_RDWR | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(path, fd)) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

int Open(const std::string& path, OpenMode mode, std::string& shown) {
  switch (mode) {
    case OpenMode::Temporary: return OpenTemporary(path, shown);
    case OpenMode::CreateLocked: return OpenLocked(path);
    default: return OpenPath(path, Flags(mode), 0666);
  }
}

}  // namespace

File::File(const std::string& path, OpenMode mode) : handle_(-1), path_(path) {
  handle_ = Open(path, mode, path_);
  if (handle_ < 0) (mode == OpenMode::Read ? ThrowReadError : ThrowLastError)(fernstow::en::CannotOpen(path_));
  struct stat st {};
  if (::fstat(static_cast<int>(handle_), &st) != 0) {
    const int error = errno;
    Release();
    errno = error;
    ThrowLastError(fernstow::en::CannotOpen(path_));
  }
  if (!S_ISREG(st.st_mode)) {
    Release();
    ThrowNotAFile(path_);
  }
}

File::~File() { Release(); }

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

void File::Release() noexcept {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

std::size_t File::Read(void* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(static_cast<int>(handle_), static_cast<char*>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowReadError(fernstow::en::CannotRead(path_));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void File::Write(const void* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(static_cast<int>(handle_), static_cast<const char*>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;  // nothing written and no error said: the disk is full
    if (n <= 0) ThrowLastError(fernstow::en::CannotWrite(path_));
    done += static_cast<std::size_t>(n);
  }
}

void File::Seek(std::uint64_t position) {
  if (::lseek(static_cast<int>(handle_), static_cast<off_t>(position), SEEK_SET) < 0)
    ThrowLastError(fernstow::en::CannotSeek(path_));
}

std::uint64_t File::Position() const {
  const off_t at = ::lseek(static_cast<int>(handle_), 0, SEEK_CUR);
  if (at < 0) ThrowLastError(fernstow::en::CannotSeek(path_));
  return static_cast<std::uint64_t>(at);
}

std::uint64_t File::Size() const { return Info().size; }

void File::Resize(std::uint64_t size) {
  if (::ftruncate(static_cast<int>(handle_), static_cast<off_t>(size)) != 0)
    ThrowLastError(fernstow::en::CannotResize(path_));
}

FileInfo File::Info() const {
  struct stat st {};
  if (::fstat(static_cast<int>(handle_), &st) != 0) ThrowLastError(fernstow::en::CannotReadAttributes(path_));
  return InfoOf(st);
}

void File::Sync() {
  if (::fsync(static_cast<int>(handle_)) != 0) ThrowLastError(fernstow::en::CannotWrite(path_));
}

File File::Duplicate() const {
  const int fd = ::fcntl(static_cast<int>(handle_), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) ThrowLastError(fernstow::en::CannotOpen(path_));
  return File(fd, path_);
}

// A leading dot hides a file here.
void File::SetHidden(bool) {}

void File::RestrictToOwner() {
  if (::fchmod(static_cast<int>(handle_), 0600) != 0) ThrowLastError(fernstow::en::CannotWrite(path_));
}

void File::Discard(const std::string& from) { RemoveFile(from); }

// A file's name is the folder's: the rename by path serves, and no lock is a name's.
bool File::MoveIfFree(const std::string& from, const std::string& to) {
  PathAt source(from), target(to);
  if (source.Ok() && target.Ok()) {
    if (::renameat2(source.Dir(), source.Name(), target.Dir(), target.Name(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    // A file system that cannot rename without replacing can still make a second name and drop the first.
    if (errno == EINVAL && ::linkat(source.Dir(), source.Name(), target.Dir(), target.Name(), 0) == 0) {
      RemoveFile(from);
      return true;
    }
    if (errno == EEXIST) return false;
  }
  ThrowLastError(fernstow::en::CannotRename(from, to));
}

FileId File::Id() const {
  struct stat st {};
  if (::fstat(static_cast<int>(handle_), &st) != 0) ThrowLastError(fernstow::en::CannotReadAttributes(path_));
  return IdOf(st);
}

}  // namespace platform
