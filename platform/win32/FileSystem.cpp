#include "../FileSystem.h"

#include <windows.h>

#include "../SystemError.h"
#include "FileTime.h"
#include "Reparse.h"
#include "WinString.h"
#include "lang/English.h"

namespace platform {
namespace {

struct FindCloser {
  HANDLE handle;
  ~FindCloser() { FindClose(handle); }
};

struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

std::string WithSeparator(const std::string& folder) {
  return folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
}

// Opens what `path` leads to, through its links, for reading its attributes only; that needs no
// sharing from other openers.
HANDLE OpenForAttributes(const std::string& path) {
  return CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

EntryKind KindOf(const WIN32_FIND_DATAW& data, const std::string& full) {
  const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!IsLink(data.dwFileAttributes, data.dwReserved0)) return folder ? EntryKind::Folder : EntryKind::File;
  if (folder) return EntryKind::FolderLink;
  const HandleCloser target{OpenForAttributes(full)};
  return target.handle == INVALID_HANDLE_VALUE ? EntryKind::DanglingLink : EntryKind::File;
}

}  // namespace

DateTime FromSystemTime(const SYSTEMTIME& t) { return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond}; }

DateTime LocalFromFileTime(const FILETIME& utc) {
  FILETIME local{};
  SYSTEMTIME t{};
  FileTimeToLocalFileTime(&utc, &local);
  FileTimeToSystemTime(&local, &t);
  return FromSystemTime(t);
}

std::optional<FileInfo> LookUp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  FileInfo info;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // What a link leads to, as for every other use of the path.
    const HandleCloser link{OpenForAttributes(path)};
    BY_HANDLE_FILE_INFORMATION target{};
    if (link.handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(link.handle, &target)) return std::nullopt;
    data.dwFileAttributes = target.dwFileAttributes;
    data.nFileSizeHigh = target.nFileSizeHigh, data.nFileSizeLow = target.nFileSizeLow;
    data.ftLastWriteTime = target.ftLastWriteTime;
  }
  info.attributes = data.dwFileAttributes & 0xFFFF;
  info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  info.lastWrite = LocalFromFileTime(data.ftLastWriteTime);
  info.writeTicks = Ticks(data.ftLastWriteTime);
  return info;
}

std::optional<FileId> IdOf(const std::string& path) {
  const HandleCloser file{OpenForAttributes(path)};
  BY_HANDLE_FILE_INFORMATION data{};
  if (file.handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.handle, &data)) return std::nullopt;
  return IdOf(data);
}

std::optional<EntryKind> KindOf(const std::string& path) {
  WIN32_FIND_DATAW data{};
  const HANDLE h = FindFirstFileExW(SystemPath(path).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  // A drive root has no entry of its own to find.
  if (h == INVALID_HANDLE_VALUE) return FolderExists(path) ? std::optional(EntryKind::Folder) : std::nullopt;
  FindCloser closer{h};
  return KindOf(data, path);
}

void ForEachEntry(const std::string& folder, const std::function<void(const DirEntry&)>& visit, FolderLink link) {
  if (link == FolderLink::Refuse && KindOf(folder) == EntryKind::FolderLink) {
    SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    ThrowLastError(fernstow::en::CannotList(folder));
  }
  WIN32_FIND_DATAW data{};
  const std::string prefix = WithSeparator(folder);
  HANDLE h = FindFirstFileExW(SystemPath(prefix + "*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                              nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // An empty drive root lists nothing at all, not even "." and "..".
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND && FolderExists(folder)) return;
  if (h == INVALID_HANDLE_VALUE) ThrowLastError(fernstow::en::CannotList(folder));
  FindCloser closer{h};
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::string narrow = Narrow(name);
    visit({narrow, KindOf(data, prefix + narrow)});
  } while (FindNextFileW(h, &data));
  if (GetLastError() != ERROR_NO_MORE_FILES) ThrowLastError(fernstow::en::CannotList(folder));
}

// Archives made on Windows hold no links: the backup job skips them instead of reading them.
LinkInfo ReadLink(const std::string& path) {
  SetLastError(ERROR_NOT_SUPPORTED);
  ThrowLastError(fernstow::en::CannotReadLink(path));
}

bool FolderExists(const std::string& path) {
  const DWORD a = GetFileAttributesW(SystemPath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateFolders(const std::string& path) {
  if (path.empty() || FolderExists(path)) return !path.empty();
  const auto cut = path.find_last_of('\\', path.size() - 2);
  if (cut != std::string::npos && cut > 0) CreateFolders(path.substr(0, cut));
  CreateDirectoryW(SystemPath(path).c_str(), nullptr);
  return FolderExists(path);
}

namespace {

// A file that another program holds for a moment (a virus scanner, the search indexer) refuses to
// be moved: the move is tried again for a while. False when `to` exists and `flags` do not replace.
bool Move(const std::string& from, const std::string& to, DWORD flags) {
  constexpr int kTries = 20;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), flags)) return true;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
    if (attempt == kTries || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION))
      ThrowLastError(fernstow::en::CannotMove(from, to));
    Sleep(10 * attempt);
  }
}

}  // namespace

void MoveFileOver(const std::string& from, const std::string& to) { Move(from, to, MOVEFILE_REPLACE_EXISTING); }

// File::MoveIfFree flushes the file's handle once the name is the new one.
void FlushName(const std::string&) {}

void RemoveFile(const std::string& path) {
  if (!DeleteFileW(SystemPath(path).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
    ThrowLastError(fernstow::en::CannotDelete(path));
}

// Opened to be deleted when closed, sharing no writing: a writer that holds the file refuses it.
bool RemoveUnlocked(const std::string& path) {
  constexpr DWORD kFlags = FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT;
  const HandleCloser file{
      CreateFileW(SystemPath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, kFlags, nullptr)};
  return file.handle != INVALID_HANDLE_VALUE;
}

bool NameFits(const std::string&, const std::string& name) {
  constexpr std::size_t kLongestName = 255;  // UTF-16 units, on every file system Windows writes
  return Wide(name).size() <= kLongestName;
}

std::string FullPath(const std::string& path) {
  const std::wstring wide = Wide(path);
  const DWORD need = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (need == 0) ThrowLastError(fernstow::en::CannotResolve(path));
  std::wstring full(need, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), need, full.data(), nullptr);
  full.resize(got);
  // A folder path keeps no trailing backslash, except a drive root such as C:\.
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return Narrow(full);
}

DateTime Now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return FromSystemTime(t);
}

}  // namespace platform
