#include "../File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "../SystemError.h"

namespace platform {
namespace {

int Flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read: return O_RDONLY;
    case OpenMode::ReadWrite: return O_RDWR;
    case OpenMode::Create:
    case OpenMode::Temporary: return O_RDWR | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

// A temporary file loses its name at once, so that nothing is left behind however the process ends.
int OpenTemporary(const std::string& folder, std::string& path) {
  const char* tmp = std::getenv("TMPDIR");
  path = (folder.empty() ? std::string(tmp && *tmp ? tmp : "/tmp") : folder) + "/fernstow-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

}  // namespace

File::File(const std::string& path, OpenMode mode) : handle_(-1), path_(path) {
  handle_ = mode == OpenMode::Temporary ? OpenTemporary(path, path_) : ::open(path.c_str(), Flags(mode) | O_CLOEXEC, 0666);
  if (handle_ < 0) ThrowLastError("Cannot open file \"" + path_ + "\"");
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
    if (n < 0) ThrowLastError("Cannot read \"" + path_ + "\"");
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
    if (n <= 0) ThrowLastError("Cannot write \"" + path_ + "\"");
    done += static_cast<std::size_t>(n);
  }
}

void File::Seek(std::uint64_t position) {
  if (::lseek(static_cast<int>(handle_), static_cast<off_t>(position), SEEK_SET) < 0)
    ThrowLastError("Cannot seek in \"" + path_ + "\"");
}

std::uint64_t File::Position() const {
  const off_t at = ::lseek(static_cast<int>(handle_), 0, SEEK_CUR);
  if (at < 0) ThrowLastError("Cannot seek in \"" + path_ + "\"");
  return static_cast<std::uint64_t>(at);
}

std::uint64_t File::Size() const {
  struct stat st {};
  if (::fstat(static_cast<int>(handle_), &st) != 0) ThrowLastError("Cannot read the size of \"" + path_ + "\"");
  return static_cast<std::uint64_t>(st.st_size);
}

void File::Resize(std::uint64_t size) {
  if (::ftruncate(static_cast<int>(handle_), static_cast<off_t>(size)) != 0)
    ThrowLastError("Cannot change the size of \"" + path_ + "\"");
}

}  // namespace platform
