#include "../Environment.h"

#include <cstdlib>

#include "WinString.h"

namespace platform {

// The wide environment, so that a value outside the ANSI code page comes through whole.
std::optional<std::string> EnvironmentValue(const std::string& name) {
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  if (!value || !*value) return std::nullopt;
  return Narrow(value);
}

}  // namespace platform
