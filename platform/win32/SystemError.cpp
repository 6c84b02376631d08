#include <windows.h>

#include "../SystemError.h"
#include "WinString.h"

namespace platform {

void ThrowLastError(const std::string& what) {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = text ? text : L"";
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  if (message.empty()) message = L"system error " + std::to_wstring(code);
  const ErrorKind kind =
      code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ErrorKind::Missing : ErrorKind::Other;
  throw SystemError(what + ": " + Narrow(message), static_cast<int>(code), kind);
}

void ThrowNotAFile(const std::string& path) {
  throw SystemError("\"" + path + "\" is not a regular file", ERROR_BAD_FILE_TYPE, ErrorKind::NotAFile);
}

}  // namespace platform
