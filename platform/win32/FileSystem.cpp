#include "../FileSystem.h"

#include <windows.h>

#include "../SystemError.h"
#include "WinString.h"

namespace platform {
namespace {

DateTime FromSystemTime(const SYSTEMTIME& t) {
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

DateTime LocalFromFileTime(const FILETIME& utc) {
  FILETIME local{};
  SYSTEMTIME t{};
  FileTimeToLocalFileTime(&utc, &local);
  FileTimeToSystemTime(&local, &t);
  return FromSystemTime(t);
}

struct FindCloser {
  HANDLE handle;
  ~FindCloser() { FindClose(handle); }
};

std::string WithSeparator(const std::string& folder) {
  return folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
}

}  // namespace

std::optional<FileInfo> LookUp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  FileInfo info;
  info.attributes = data.dwFileAttributes & 0xFFFF;
  info.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  info.lastWrite = LocalFromFileTime(data.ftLastWriteTime);
  return info;
}

bool ForEachEntry(const std::string& folder, const std::function<void(const DirEntry&)>& visit) {
  WIN32_FIND_DATAW data{};
  HANDLE h = FindFirstFileExW(SystemPath(WithSeparator(folder) + "*").c_str(), FindExInfoBasic, &data,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindCloser closer{h};
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    visit({Narrow(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
           (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  } while (FindNextFileW(h, &data));
  return true;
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

void MoveFileOver(const std::string& from, const std::string& to) {
  if (!MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), MOVEFILE_REPLACE_EXISTING))
    ThrowLastError("Cannot replace \"" + to + "\"");
}

void RemoveFile(const std::string& path) {
  if (!DeleteFileW(SystemPath(path).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
    ThrowLastError("Cannot delete \"" + path + "\"");
}

std::string FullPath(const std::string& path) {
  const std::wstring wide = Wide(path);
  const DWORD need = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (need == 0) ThrowLastError("Cannot resolve \"" + path + "\"");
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
