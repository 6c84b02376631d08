#include "../FileSystem.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <memory>
#include <vector>

#include "../SystemError.h"

namespace platform {
namespace {

DateTime FromTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::uint32_t Attributes(const struct stat& st) {
  std::uint32_t a = S_ISDIR(st.st_mode) ? attr::kFolder : attr::kArchive;
  if ((st.st_mode & 0222) == 0) a |= attr::kReadOnly;
  return a;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::optional<FileInfo> LookUp(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  FileInfo info;
  info.isLink = S_ISLNK(st.st_mode);
  if (info.isLink && ::stat(path.c_str(), &st) != 0) return std::nullopt;  // a dangling link
  info.attributes = Attributes(st);
  info.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  info.lastWrite = FromTime(st.st_mtime);
  info.unixMode = static_cast<std::uint32_t>(st.st_mode);
  return info;
}

bool ForEachEntry(const std::string& folder, const std::function<void(const DirEntry&)>& visit) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return false;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry{name, e->d_type == DT_DIR, e->d_type == DT_LNK};
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      const std::string full = prefix + name;
      entry.isLink = ::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
      entry.isFolder = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    visit(entry);
  }
  return true;
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolders(const std::string& path) {
  if (path.empty() || FolderExists(path)) return !path.empty();
  const auto cut = path.find_last_of('/', path.size() - 2);
  if (cut != std::string::npos && cut > 0) CreateFolders(path.substr(0, cut));
  ::mkdir(path.c_str(), 0777);
  return FolderExists(path);
}

void MoveFileOver(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) ThrowLastError("Cannot replace \"" + to + "\"");
}

void RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowLastError("Cannot delete \"" + path + "\"");
}

// Like the Windows call it stands in for: joined to the starting folder, "." and ".." resolved
// by the text alone, repeated and trailing slashes dropped.
std::string FullPath(const std::string& path) {
  std::string joined = path;
  if (path.empty() || path[0] != '/') {
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) ThrowLastError("Cannot read the current folder");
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

DateTime Now() { return FromTime(std::time(nullptr)); }

}  // namespace platform
