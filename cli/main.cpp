// fernstow: the backup engine on the command line.
#include <cstdio>
#include <exception>
#include <map>

#include "Commands.h"
#include "lang/English.h"
#include "platform/Console.h"
#include "settings/Settings.h"
#include "text/Printable.h"

namespace fernstow::cli {

void Tell(const std::string& message) {
  std::size_t start = 0;
  for (std::size_t end; (end = message.find('\n', start)) != std::string::npos; start = end + 1)
    TellLine(message.substr(start, end - start));
  TellLine(message.substr(start));
}

void TellLine(const std::string& line) { std::fprintf(stderr, "fernstow: %s\n", Printable(line).c_str()); }

int BadUsage(const std::string& why) {
  Tell(why);
  std::fprintf(stderr, "\n%s", en::kUsage);
  return kBadUsage;
}

}  // namespace fernstow::cli

namespace {

// Whether a command's arguments ask for the usage: --help or -h before any "--".
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace fernstow::cli;
  platform::PrepareConsole();
  fernstow::SetSettingsNotifier(Tell, fernstow::Language::English);
  const std::vector<std::string> args = platform::Arguments(argc, argv);
  if (args.size() < 2) return BadUsage(fernstow::en::kNoCommand);
  const std::string& command = args[1];
  const std::vector<std::string> rest(args.begin() + 2, args.end());
  const std::map<std::string, int (*)(const std::vector<std::string>&)> commands = {
      {"menu", MenuCommand},
      {"settings", SettingsCommand},
      {"list", ListCommand},
      {"preview", PreviewCommand},
      {"here", HereCommand},
      {"backup", BackupCommand},
      {"install-menu", InstallMenuCommand},
  };
  const auto found = commands.find(command);
  const bool help =
      command == "help" || command == "--help" || command == "-h" || (found != commands.end() && AsksForHelp(rest));
  const bool version = command == "--version";
  if (found == commands.end() && !help && !version) return BadUsage(fernstow::en::UnknownCommand(command));
  platform::CatchInterrupts();
  int status = kFailure;
  try {
    if (help) status = (std::fputs(fernstow::en::kUsage, stdout), kSuccess);
    else if (version) status = (std::printf("fernstow %s\n", FERNSTOW_VERSION), kSuccess);
    else status = found->second(rest);
  } catch (const std::exception& error) {
    Tell(error.what());
  }
  // Output that did not arrive (a full disk, a closed pipe) is a failure like any other; but a
  // write that the interrupt cut short, waiting on a pipe or a terminal, is part of the stop,
  // which the command has told.
  const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout);
  if (lost && status != kInterrupted) {
    Tell(fernstow::en::kOutputLost);
    if (status == kSuccess || status == kSkipped) status = kFailure;
  }
  return status;
}
