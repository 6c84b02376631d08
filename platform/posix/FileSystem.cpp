#include "../FileSystem.h"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/file.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "../SystemError.h"
#include "FileInfo.h"
#include "PathAt.h"
#include "lang/English.h"

namespace platform {
namespace {

std::uint32_t Attributes(const struct stat& st) {
  std::uint32_t a = S_ISDIR(st.st_mode) ? attr::kFolder : attr::kArchive;
  if ((st.st_mode & 0222) == 0) a |= attr::kReadOnly;
  return a;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

EntryKind KindOfMode(mode_t mode, bool throughLink) {
  if (S_ISDIR(mode)) return throughLink ? EntryKind::FolderLink : EntryKind::Folder;
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISFIFO(mode)) return EntryKind::Fifo;
  if (S_ISSOCK(mode)) return EntryKind::Socket;
  return EntryKind::Device;
}

// The kind of an entry of the folder open as `dir`: the listing tells most; links and file
// systems that do not say are asked.
EntryKind KindOf(int dir, const dirent& e) {
  switch (e.d_type) {
    case DT_REG: return EntryKind::File;
    case DT_DIR: return EntryKind::Folder;
    case DT_FIFO: return EntryKind::Fifo;
    case DT_SOCK: return EntryKind::Socket;
    case DT_CHR:
    case DT_BLK: return EntryKind::Device;
    default: break;
  }
  struct stat st {};
  // Gone since it was listed: taken as a file, whose turn then finds it missing.
  if (::fstatat(dir, e.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::File;
  const bool link = S_ISLNK(st.st_mode);
  if (link && ::fstatat(dir, e.d_name, &st, 0) != 0) return EntryKind::DanglingLink;
  return KindOfMode(st.st_mode, link);
}

bool StatAt(const std::string& path, struct stat& st, int flags) {
  PathAt at(path);
  return at.Ok() && ::fstatat(at.Dir(), at.Name(), &st, flags) == 0;
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// The folder that holds `path`: "/" for a name in the root.
std::string Holder(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const auto cut = folder.rfind('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : folder.substr(0, cut);
}

// Opens a folder to flush it or to ask of its file system.
int OpenFolder(const std::string& folder, int flags) {
  PathAt at(folder);
  return at.Ok() ? ::openat(at.Dir(), at.Name(), flags | O_DIRECTORY | O_CLOEXEC) : -1;
}

// A new name is on the disk once its folder is: a file system that cannot flush a folder says so
// with EINVAL, and keeps its names another way.
void SyncFolder(const std::string& folder) {
  const FdCloser dir{OpenFolder(folder, O_RDONLY)};
  if (dir.fd < 0 || (::fsync(dir.fd) != 0 && errno != EINVAL)) ThrowLastError(fernstow::en::CannotWrite(folder));
}

}  // namespace

DateTime LocalDateTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

FileInfo InfoOf(const struct stat& st) {
  FileInfo info;
  info.attributes = Attributes(st);
  info.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  info.lastWrite = LocalDateTime(st.st_mtime);
  info.unixMode = static_cast<std::uint32_t>(st.st_mode);
  info.writeTicks = static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<std::uint64_t>(st.st_mtim.tv_nsec);
  return info;
}

std::optional<FileInfo> LookUp(const std::string& path) {
  struct stat st {};
  if (!StatAt(path, st, 0)) return std::nullopt;
  return InfoOf(st);
}

std::optional<FileId> IdOf(const std::string& path) {
  struct stat st {};
  if (!StatAt(path, st, 0)) return std::nullopt;
  return IdOf(st);
}

std::optional<EntryKind> KindOf(const std::string& path) {
  struct stat st {};
  if (!StatAt(path, st, AT_SYMLINK_NOFOLLOW)) return std::nullopt;
  if (!S_ISLNK(st.st_mode)) return KindOfMode(st.st_mode, false);
  return StatAt(path, st, 0) ? KindOfMode(st.st_mode, true) : EntryKind::DanglingLink;
}

void ForEachEntry(const std::string& folder, const std::function<void(const DirEntry&)>& visit, FolderLink link) {
  const std::string shown = folder.empty() ? "." : folder;
  PathAt at(shown);
  const int noFollow = link == FolderLink::Refuse ? O_NOFOLLOW : 0;
  const int fd = at.Ok() ? ::openat(at.Dir(), at.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow) : -1;
  if (fd < 0) ThrowLastError(fernstow::en::CannotList(shown));
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
  if (!dir) {
    const int error = errno;
    ::close(fd);
    errno = error;
    ThrowLastError(fernstow::en::CannotList(shown));
  }
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir.get());
    if (!e && errno != 0) ThrowLastError(fernstow::en::CannotList(shown));
    if (!e) return;
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    visit({name, KindOf(::dirfd(dir.get()), *e)});
  }
}

LinkInfo ReadLink(const std::string& path) {
  PathAt at(path);
  struct stat st {};
  if (!at.Ok() || ::fstatat(at.Dir(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    ThrowLastError(fernstow::en::CannotReadLink(path));
  if (!S_ISLNK(st.st_mode)) throw SystemError(fernstow::en::NoLongerALink(path), EINVAL, ErrorKind::NotAFile);
  std::string target(static_cast<std::size_t>(std::max<off_t>(st.st_size, 64)), '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(at.Dir(), at.Name(), target.data(), target.size());
    if (n < 0) ThrowLastError(fernstow::en::CannotReadLink(path));
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return {target, LocalDateTime(st.st_mtime)};
    }
    target.resize(target.size() * 2);  // the link grew since it was looked at
  }
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return StatAt(path, st, 0) && S_ISDIR(st.st_mode);
}

bool CreateFolders(const std::string& path) {
  if (path.empty() || FolderExists(path)) return !path.empty();
  const auto cut = path.find_last_of('/', path.size() - 2);
  if (cut != std::string::npos && cut > 0) CreateFolders(path.substr(0, cut));
  PathAt at(path);
  if (at.Ok()) ::mkdirat(at.Dir(), at.Name(), 0777);
  return FolderExists(path);
}

void MoveFileOver(const std::string& from, const std::string& to) {
  PathAt source(from), target(to);
  if (!source.Ok() || !target.Ok() || ::renameat(source.Dir(), source.Name(), target.Dir(), target.Name()) != 0)
    ThrowLastError(fernstow::en::CannotReplace(to));
}

void FlushName(const std::string& path) { SyncFolder(Holder(path)); }

void RemoveFile(const std::string& path) {
  PathAt at(path);
  if ((!at.Ok() || ::unlinkat(at.Dir(), at.Name(), 0) != 0) && errno != ENOENT)
    ThrowLastError(fernstow::en::CannotDelete(path));
}

// A remover holds the lock while it makes sure that the name is still the file's and removes it,
// so a writer that locks the file after it finds the name gone (see OpenLocked).
bool RemoveUnlocked(const std::string& path) {
  PathAt at(path);
  if (!at.Ok()) return false;
  const FdCloser file{::openat(at.Dir(), at.Name(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  struct stat held {}, named {};
  return file.fd >= 0 && ::flock(file.fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(file.fd, &held) == 0 &&
         S_ISREG(held.st_mode) && ::fstatat(at.Dir(), at.Name(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino && ::unlinkat(at.Dir(), at.Name(), 0) == 0;
}

// The first folder on the way up that is there answers for the file system.
bool NameFits(const std::string& folder, const std::string& name) {
  long longest = -1;
  for (std::string at = folder.empty() ? "." : folder;; at = Holder(at)) {
    const FdCloser dir{OpenFolder(at, O_PATH)};
    if (dir.fd >= 0) longest = ::fpathconf(dir.fd, _PC_NAME_MAX);
    if (dir.fd >= 0 || errno != ENOENT || at == "/" || at == ".") break;
  }
  return name.size() <= static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
}

// Like the Windows call it stands in for: joined to the starting folder, "." and ".." resolved
// by the text alone, repeated and trailing slashes dropped.
std::string FullPath(const std::string& path) {
  std::string joined = path;
  if (path.empty() || path[0] != '/') {
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) ThrowLastError(fernstow::en::kCannotReadCurrentFolder);
    joined = std::string(buffer) + "/" + path;
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    const std::size_t end = std::min(joined.find('/', start), joined.size());
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full;
  for (const auto& part : parts) full += "/" + part;
  return full.empty() ? "/" : full;
}

DateTime Now() { return LocalDateTime(std::time(nullptr)); }

}  // namespace platform
