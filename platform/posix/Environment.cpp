#include "../Environment.h"

#include "../FileSystem.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::string ProgramPath() { return ReadLink("/proc/self/exe").target; }

}  // namespace platform
