#include "../FileLock.h"

#include <windows.h>

#include "../SystemError.h"
#include "WinString.h"
#include "lang/English.h"

namespace platform {

FileLock::FileLock(const std::string& path) : handle_(0) {
  HANDLE h = CreateFileW(SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) ThrowLastError(fernstow::en::CannotOpen(path));
  // A lock of one byte taken on a handle of its own: another handle, in this process or another,
  // waits in LockFileEx until it is released.
  OVERLAPPED at{};
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    CloseHandle(h);
    SetLastError(error);
    ThrowLastError(fernstow::en::CannotLock(path));
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
}

FileLock::~FileLock() {
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  OVERLAPPED at{};
  UnlockFileEx(h, 0, 1, 0, &at);
  CloseHandle(h);
}

}  // namespace platform
