// The freedesktop.org trash: the home trash when the file is on its file system, otherwise the
// trash at the top of the file's own file system, where a rename can reach it.
#include "../Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "../DateTime.h"
#include "../Environment.h"
#include "../SettingsLocation.h"
#include "../FileSystem.h"
#include "../SystemError.h"

namespace platform {
namespace {

std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::optional<struct stat> LinkStat(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return st;
}

// The device of `path`, or of the nearest folder above it that is there.
dev_t DeviceOf(std::string path) {
  struct stat st {};
  while (::stat(path.c_str(), &st) != 0 && path != "/") path = Parent(path);
  return st.st_dev;
}

// The folder made when it is not there, for this user alone; one that is there must be a folder
// of this user's, never a link.
void OwnFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) ThrowLastError(path);
  const auto st = LinkStat(path);
  if (!st) ThrowLastError(path);
  if (!S_ISDIR(st->st_mode) || st->st_uid != ::getuid())
    throw SystemError(path + ": " + SystemReason(ENOTDIR), ENOTDIR);
}

// The folder at the top of the file system that holds `folder`.
std::string TopOf(const std::string& folder, dev_t device) {
  std::string top = folder;
  while (top != "/" && DeviceOf(Parent(top)) == device) top = Parent(top);
  return top;
}

struct TrashPlace {
  std::string folder;      // holds files/ and info/
  std::string relativeTo;  // what Path= is relative to, or "" for a full path
};

// The top-level trash: $top/.Trash/$uid when the administrator made .Trash a sticky folder that
// is no link, otherwise $top/.Trash-$uid.
TrashPlace TopTrash(const std::string& top) {
  const std::string uid = std::to_string(::getuid());
  if (const auto shared = LinkStat(Join(top, ".Trash"));
      shared && S_ISDIR(shared->st_mode) && (shared->st_mode & S_ISVTX)) {
    try {
      OwnFolder(Join(Join(top, ".Trash"), uid));
      return {Join(Join(top, ".Trash"), uid), top};
    } catch (const SystemError&) {
      // The shared trash cannot take this user's folder: the user's own one beside it is next.
    }
  }
  OwnFolder(Join(top, ".Trash-" + uid));
  return {Join(top, ".Trash-" + uid), top};
}

TrashPlace TrashFor(const std::string& path, dev_t device) {
  const auto dataHome = EnvironmentValue("XDG_DATA_HOME");
  const auto home = HomeFolder();  // a relative HOME names no place of its own
  const std::optional<std::string> data = dataHome && dataHome->starts_with('/') ? dataHome
                                          : home ? std::optional(Join(*home, ".local/share"))
                                                 : std::nullopt;
  if (data && DeviceOf(Join(*data, "Trash")) == device) {
    if (!CreateFolders(*data)) ThrowLastError(*data);
    OwnFolder(Join(*data, "Trash"));
    return {Join(*data, "Trash"), ""};
  }
  return TopTrash(TopOf(Parent(path), device));
}

// Path= as a URL escapes it: every byte but the unreserved ones and "/" as %XX.
std::string Escaped(const std::string& path) {
  std::string escaped;
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("-_.!~*'()/").find(static_cast<char>(c)) != std::string_view::npos;
    char hex[4] = {static_cast<char>(c)};
    if (!plain) std::snprintf(hex, sizeof hex, "%%%02X", c);
    escaped += hex;
  }
  return escaped;
}

std::string TrashInfo(const std::string& path, const TrashPlace& place) {
  const std::string shown =
      place.relativeTo.empty() ? path : path.substr(place.relativeTo.size() + (place.relativeTo == "/" ? 0 : 1));
  const DateTime now = Now();
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  return "[Trash Info]\nPath=" + Escaped(shown) + "\nDeletionDate=" + date + "\n";
}

// "name.zip", then "name.2.zip", "name.3.zip"...: the n-th name tried in the trash.
std::string TrashName(const std::string& name, int n) {
  if (n == 1) return name;
  const std::size_t dot = name.find_last_of('.');
  const std::size_t stem = dot == std::string::npos || dot == 0 ? name.size() : dot;
  return name.substr(0, stem) + "." + std::to_string(n) + name.substr(stem);
}

// The .trashinfo made exclusively, which claims its name in the trash; false when the name is taken.
bool ClaimName(const std::string& info, const std::string& text) {
  const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    ThrowLastError(info);
  }
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  const int code = errno;
  ::close(fd);
  if (!written) {
    ::unlink(info.c_str());
    throw SystemError(info + ": " + SystemReason(code), code);
  }
  return true;
}

// Renames `from` to `to` where nothing has that name; false, with errno set, when it cannot. A
// file system that cannot refuse to replace is renamed on all the same: the .trashinfo holds the
// name, and no file had it a moment before.
bool MoveNew(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  return errno == EINVAL && ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

void MoveToTrash(const std::string& given) {
  // The folder without links: the walk up to the top of its file system goes by the real one.
  char real[PATH_MAX];
  if (!::realpath(Parent(given).c_str(), real)) ThrowLastError(given);
  const std::string path = Join(real, given.substr(given.find_last_of('/') + 1));
  const auto st = LinkStat(path);
  if (!st) ThrowLastError(path);
  const TrashPlace place = TrashFor(path, st->st_dev);
  const std::string files = Join(place.folder, "files"), infos = Join(place.folder, "info");
  OwnFolder(files);
  OwnFolder(infos);
  const std::string name = path.substr(path.find_last_of('/') + 1), text = TrashInfo(path, place);
  for (int n = 1;; ++n) {
    const std::string trashName = TrashName(name, n), info = Join(infos, trashName + ".trashinfo");
    if (LinkStat(Join(files, trashName)) || !ClaimName(info, text)) continue;
    if (MoveNew(path, Join(files, trashName))) return;
    const int code = errno;
    ::unlink(info.c_str());  // the file stays where it was; no entry may name it in the trash
    if (code == EEXIST) continue;
    throw SystemError(path + ": " + SystemReason(code), code);
  }
}

}  // namespace platform
