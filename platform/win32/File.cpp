#include "../File.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "../SystemError.h"
#include "FileTime.h"
#include "WinString.h"
#include "lang/English.h"

namespace platform {
namespace {

HANDLE H(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
const std::intptr_t kNone = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);

// A new, empty file of its own name in `folder` (empty: the temporary folder); "" when none can be made.
std::string NewTemporaryName(const std::string& folder) {
  wchar_t where[MAX_PATH + 1] = L"";
  if (folder.empty() && GetTempPathW(MAX_PATH + 1, where) == 0) return "";
  wchar_t name[MAX_PATH] = L"";
  if (GetTempFileNameW(folder.empty() ? where : Wide(folder).c_str(), L"fst", 0, name) == 0) return "";
  return Narrow(name);
}

DWORD Disposition(OpenMode mode) {
  switch (mode) {
    case OpenMode::Create: return CREATE_ALWAYS;
    case OpenMode::CreateNew:
    case OpenMode::CreateLocked: return CREATE_NEW;
    default: return OPEN_EXISTING;
  }
}

// A held file is shared with readers alone: no other writer, deleter or mover can open it while
// it is held (RemoveUnlocked among them); it is moved by its own handle (MoveIfFree).
DWORD Sharing(OpenMode mode) {
  if (mode == OpenMode::CreateLocked) return FILE_SHARE_READ;
  return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}

DWORD Access(OpenMode mode) {
  switch (mode) {
    case OpenMode::Read: return GENERIC_READ;
    case OpenMode::CreateLocked: return GENERIC_READ | GENERIC_WRITE | DELETE;  // DELETE: to move it
    default: return GENERIC_READ | GENERIC_WRITE;
  }
}

DWORD Attributes(OpenMode mode) {
  switch (mode) {
    case OpenMode::Temporary: return FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE;
    case OpenMode::CreateLocked: return FILE_ATTRIBUTE_HIDDEN;
    default: return FILE_ATTRIBUTE_NORMAL;
  }
}

}  // namespace

File::File(const std::string& path, OpenMode mode) : handle_(kNone), path_(path) {
  const bool temporary = mode == OpenMode::Temporary;
  if (temporary) path_ = NewTemporaryName(path);
  HANDLE h = path_.empty() ? INVALID_HANDLE_VALUE
                           : CreateFileW(SystemPath(path_).c_str(), Access(mode), Sharing(mode), nullptr,
                                         Disposition(mode), Attributes(mode), nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (temporary && !path_.empty()) DeleteFileW(SystemPath(path_).c_str());
    // A folder is refused as "access denied"; it is no file to read or write.
    const DWORD found = path_.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(SystemPath(path_).c_str());
    if (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY)) ThrowNotAFile(path_);
    SetLastError(error);
    (mode == OpenMode::Read ? ThrowReadError : ThrowLastError)(fernstow::en::CannotOpen(path_));
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  if (GetFileType(h) != FILE_TYPE_DISK) {
    Release();
    ThrowNotAFile(path_);
  }
}

File::~File() { Release(); }

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, kNone);
    path_ = std::move(other.path_);
  }
  return *this;
}

void File::Release() noexcept {
  if (handle_ != kNone) CloseHandle(H(handle_));
  handle_ = kNone;
}

std::size_t File::Read(void* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(H(handle_), static_cast<char*>(buffer) + done, want, &got, nullptr))
      ThrowReadError(fernstow::en::CannotRead(path_));
    if (got == 0) break;
    done += got;
  }
  return done;
}

void File::Write(const void* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(H(handle_), static_cast<const char*>(buffer) + done, want, &put, nullptr))
      ThrowLastError(fernstow::en::CannotWrite(path_));
    if (put == 0) {
      SetLastError(ERROR_DISK_FULL);  // nothing written and no error said: the disk is full
      ThrowLastError(fernstow::en::CannotWrite(path_));
    }
    done += put;
  }
}

void File::Seek(std::uint64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(position);
  if (!SetFilePointerEx(H(handle_), to, nullptr, FILE_BEGIN)) ThrowLastError(fernstow::en::CannotSeek(path_));
}

std::uint64_t File::Position() const {
  LARGE_INTEGER zero{}, at{};
  if (!SetFilePointerEx(H(handle_), zero, &at, FILE_CURRENT)) ThrowLastError(fernstow::en::CannotSeek(path_));
  return static_cast<std::uint64_t>(at.QuadPart);
}

std::uint64_t File::Size() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(H(handle_), &size)) ThrowLastError(fernstow::en::CannotReadSize(path_));
  return static_cast<std::uint64_t>(size.QuadPart);
}

void File::Resize(std::uint64_t size) {
  const std::uint64_t at = Position();
  Seek(size);
  if (!SetEndOfFile(H(handle_))) ThrowLastError(fernstow::en::CannotResize(path_));
  Seek(at);
}

FileInfo File::Info() const {
  BY_HANDLE_FILE_INFORMATION data{};
  if (!GetFileInformationByHandle(H(handle_), &data)) ThrowLastError(fernstow::en::CannotReadAttributes(path_));
  FileInfo info;
  info.attributes = data.dwFileAttributes & 0xFFFF;
  info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  info.lastWrite = LocalFromFileTime(data.ftLastWriteTime);
  info.writeTicks = Ticks(data.ftLastWriteTime);
  return info;
}

namespace {

// The file that `path` names once its links are followed, where it exists; else `path`.
std::string FinalTarget(const std::string& path) {
  HANDLE h = CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return path;
  std::wstring target(32768, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(h, target.data(), 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(h);
  if (n == 0 || n >= 32768) return path;
  target.resize(n);
  // The \\?\ form is the system's own; the user knows the path without it.
  if (target.rfind(L"\\\\?\\UNC\\", 0) == 0) target = L"\\\\" + target.substr(8);
  else if (target.rfind(L"\\\\?\\", 0) == 0) target = target.substr(4);
  return Narrow(target);
}

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes, Runnable) {
  const std::string target = FinalTarget(path);
  const DWORD old = GetFileAttributesW(SystemPath(target).c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (old & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    ThrowLastError(fernstow::en::CannotWrite(target));
  }
  std::string fresh;
  try {
    File file = CreateUniqueFile(target + ".", ".new", fresh);
    file.Write(bytes.data(), bytes.size());
    file.Sync();
  } catch (const SystemError&) {
    if (!fresh.empty()) DeleteFileW(SystemPath(fresh).c_str());
    throw;
  }
  if (!exists) return MoveFileOver(fresh, target);
  // ReplaceFileW gives the copy the old file's attributes and security.
  if (ReplaceFileW(SystemPath(target).c_str(), SystemPath(fresh).c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr))
    return;
  const DWORD error = GetLastError();
  // The old file is gone already and the copy still has its own name: it only needs moving in.
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) return MoveFileOver(fresh, target);
  // Otherwise the old file is in place, and the copy goes; only when the old file was moved aside
  // and the copy could not follow (1177) is the copy kept, for it holds the settings.
  if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) DeleteFileW(SystemPath(fresh).c_str());
  SetLastError(error);
  ThrowLastError(fernstow::en::CannotWrite(target));
}

void File::Sync() {
  if (!FlushFileBuffers(H(handle_))) ThrowLastError(fernstow::en::CannotWrite(path_));
}

void File::Discard(const std::string& from) {
  FILE_DISPOSITION_INFO info{TRUE};
  if (!SetFileInformationByHandle(H(handle_), FileDispositionInfo, &info, sizeof info))
    ThrowLastError(fernstow::en::CannotDelete(from));
}

// Renamed through the handle, never replacing; then flushed, so that the new name is written.
bool File::MoveIfFree(const std::string& from, const std::string& to) {
  const std::wstring target = SystemPath(to);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  std::copy(target.begin(), target.end(), info->FileName);
  if (!SetFileInformationByHandle(H(handle_), FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) {
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
    ThrowLastError(fernstow::en::CannotRename(from, to));
  }
  Sync();
  return true;
}

File File::Duplicate() const {
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (!DuplicateHandle(GetCurrentProcess(), H(handle_), GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
    ThrowLastError(fernstow::en::CannotOpen(path_));
  return File(reinterpret_cast<std::intptr_t>(copy), path_);
}

void File::SetHidden(bool hidden) {
  FILE_BASIC_INFO basic{};  // times of 0 are left as they are
  basic.FileAttributes = Info().attributes & ~FILE_ATTRIBUTE_HIDDEN;
  if (hidden) basic.FileAttributes |= FILE_ATTRIBUTE_HIDDEN;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(H(handle_), FileBasicInfo, &basic, sizeof basic))
    ThrowLastError(fernstow::en::CannotWrite(path_));
}

// Who may read a new file is the folder's to say, by the permissions it hands down.
void File::RestrictToOwner() {}

FileId File::Id() const {
  BY_HANDLE_FILE_INFORMATION data{};
  if (!GetFileInformationByHandle(H(handle_), &data)) ThrowLastError(fernstow::en::CannotReadAttributes(path_));
  return IdOf(data);
}

}  // namespace platform
