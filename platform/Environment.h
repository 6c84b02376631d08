#pragma once
#include <optional>
#include <string>

namespace platform {

// The value of the environment variable `name`; nullopt when it is not set or empty.
std::optional<std::string> EnvironmentValue(const std::string& name);

// The full path of the program this process runs, so that what it writes can call it again.
std::string ProgramPath();

}  // namespace platform
