#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Runs the program `command[0]`, found on the PATH, with the rest as its arguments, each passed
// whole (no shell reads them), and waits for it. Its standard output when it exits with status 0;
// nullopt when it cannot start or fails. Its standard error goes nowhere. One still running after
// `longest` is killed, and counts as failed.
std::optional<std::string> RunForOutput(const std::vector<std::string>& command, std::chrono::milliseconds longest);

}  // namespace platform
