#include "../Environment.h"

#include <windows.h>

#include "WinString.h"

namespace platform {

// The process's environment as it is now, not the C runtime's copy of it from the start: inside
// Explorer it changes while the module is loaded.
std::optional<std::string> EnvironmentValue(const std::string& name) {
  const std::wstring wide = Wide(name);
  std::wstring value(64, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return std::nullopt;  // not set, or empty
    if (length < value.size()) return Narrow(value.substr(0, length));
    value.resize(length);  // the size it needs, its NUL included
  }
}

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) return Narrow(path.substr(0, length));
    path.resize(path.size() * 2);  // cut short: room for more
  }
}

}  // namespace platform
