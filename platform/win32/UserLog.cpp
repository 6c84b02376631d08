#include "../UserLog.h"

#include <windows.h>

#include "../Environment.h"
#include "../SystemError.h"
#include "WinString.h"
#include "lang/English.h"

namespace platform {

std::string UserLogPath() {
  const auto local = EnvironmentValue("LOCALAPPDATA");
  return local ? *local + "\\Fernstow\\log" : "";
}

void AppendToLog(const std::string& path, const std::string& text) {
  const std::string folder = path.substr(0, path.find_last_of('\\'));
  if (!CreateDirectoryW(SystemPath(folder).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    ThrowLastError(fernstow::en::CannotMakeFolder(folder));
  const HANDLE file = CreateFileW(SystemPath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ThrowLastError(fernstow::en::CannotOpen(path));
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  const DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  if (!ok || written != text.size()) ThrowLastError(fernstow::en::CannotWrite(path));
}

}  // namespace platform
