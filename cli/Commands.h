#pragma once
#include <string>
#include <vector>

namespace fernstow::cli {

// Exit statuses of the fernstow command.
enum ExitStatus { kSuccess = 0, kFailure = 1, kBadUsage = 2, kNotAnArchive = 3 };

// The usage text, for --help and for bad usage.
std::string UsageText();
int BadUsage(const std::string& why);

// Each command takes the arguments that follow its name.
int MenuCommand(const std::vector<std::string>& args);
int SettingsCommand(const std::vector<std::string>& args);
int ListCommand(const std::vector<std::string>& args);
int HereCommand(const std::vector<std::string>& args);
int BackupCommand(const std::vector<std::string>& args);

}  // namespace fernstow::cli
