#pragma once
#include <string>
#include <vector>

namespace fernstow::cli {

// Exit statuses of the fernstow command.
enum ExitStatus {
  kSuccess = 0,
  kFailure = 1,       // an error stopped the command
  kBadUsage = 2,      // bad arguments or settings: nothing was done
  kNotAnArchive = 3,  // list: the file is no ZIP archive
  kSkipped = 4,       // here, backup: the archive is complete, but something was not stored whole (on stderr);
                      // preview: something would be skipped
  kDamaged = 5,       // list: the archive is damaged; what could be read is listed (a warning on stderr)
  kInterrupted = 130, // here, backup: stopped by an interrupt; no archive is left (preview: stopped)
};

// Tells the user on stderr, a line for each line of `message`, its control characters escaped.
void Tell(const std::string& message);
// Tells the user on stderr in one line, its line breaks escaped with the other control characters:
// a line about one file, whose name may hold any.
void TellLine(const std::string& line);
// Tells why the arguments are wrong, then the usage; returns kBadUsage.
int BadUsage(const std::string& why);

// Each command takes the arguments that follow its name.
int MenuCommand(const std::vector<std::string>& args);
int SettingsCommand(const std::vector<std::string>& args);
int ListCommand(const std::vector<std::string>& args);
int PreviewCommand(const std::vector<std::string>& args);
int HereCommand(const std::vector<std::string>& args);
int BackupCommand(const std::vector<std::string>& args);
int InstallMenuCommand(const std::vector<std::string>& args);

}  // namespace fernstow::cli
