#include <windows.h>

#include "../SystemError.h"
#include "ThrowResult.h"
#include "WinString.h"
#include "lang/English.h"

namespace platform {
namespace {

ErrorKind KindOf(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ErrorKind::Missing : ErrorKind::Other;
}

// Newer than the headers at hand: a file a virus scanner holds, a cloud file whose provider is not
// running, and "no such device", a device file whose device is gone or a Unix socket seen through Wine.
constexpr DWORD kVirusInfected = 225, kVirusDeleted = 226, kCloudProviderNotRunning = 362, kNoSuchDevice = 433;

bool IsTheFilesFault(DWORD code) {
  switch (code) {
    case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: case ERROR_INVALID_NAME:
    case ERROR_CANT_ACCESS_FILE: case ERROR_CRC: case ERROR_SECTOR_NOT_FOUND: case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: case ERROR_IO_DEVICE: case ERROR_FILE_CHECKED_OUT: case kVirusInfected:
    case kVirusDeleted: case ERROR_FILE_OFFLINE: case kCloudProviderNotRunning: case kNoSuchDevice:
      return true;
    default:
      return false;
  }
}

[[noreturn]] void Throw(const std::string& what, DWORD code, ErrorKind kind) {
  throw SystemError(what + ": " + SystemReason(static_cast<int>(code)), static_cast<int>(code), kind);
}

}  // namespace

std::string SystemReason(int code) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = text ? text : L"";
  LocalFree(text);
  // Without its closing full stop, the system's text reads well inside a longer message too.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                              message.back() == L'.'))
    message.pop_back();
  if (message.empty()) return fernstow::en::SystemErrorNumber(static_cast<DWORD>(code));
  return Narrow(message);
}

void ThrowLastError(const std::string& what) {
  const DWORD code = GetLastError();
  Throw(what, code, KindOf(code));
}

void ThrowReadError(const std::string& what) {
  const DWORD code = GetLastError();
  Throw(what, code, IsTheFilesFault(code) ? ErrorKind::Unreadable : KindOf(code));
}

void ThrowResult(const std::string& what, long result) {
  const DWORD code = HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<DWORD>(result);
  Throw(what, code, KindOf(code));
}

void ThrowNotAFile(const std::string& path) {
  throw SystemError(fernstow::en::NotARegularFile(path), ERROR_BAD_FILE_TYPE, ErrorKind::NotAFile);
}

}  // namespace platform
