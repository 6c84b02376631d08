#pragma once
#include <optional>
#include <string>

namespace platform {

// The value of the environment variable `name`; nullopt when it is not set or empty.
std::optional<std::string> EnvironmentValue(const std::string& name);

}  // namespace platform
