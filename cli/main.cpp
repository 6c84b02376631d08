// fernstow: the backup engine on the command line.
#include <cstdio>
#include <exception>
#include <map>

#include "Commands.h"
#include "core/Printable.h"
#include "platform/Console.h"
#include "settings/Settings.h"

namespace fernstow::cli {

std::string UsageText() {
  return "usage: fernstow COMMAND [ARGS...]\n"
         "\n"
         "  menu FOLDER...              the context menu for these folders: offset, caption, archive path\n"
         "  settings                    every setting as Key=value\n"
         "  settings Key=value...       change settings and save them all\n"
         "  here [--quiet] FOLDER...    back the folders up beside the first one\n"
         "  backup [--quiet] FOLDER...  back the folders up into the backup folder\n"
         "  list ARCHIVE                one line per entry: name, method, sizes, CRC-32, time, attributes\n"
         "  --help                      this text\n"
         "  --version                   the version\n";
}

int BadUsage(const std::string& why) {
  std::fprintf(stderr, "fernstow: %s\n\n%s", why.c_str(), UsageText().c_str());
  return kBadUsage;
}

}  // namespace fernstow::cli

int main(int argc, char** argv) {
  using namespace fernstow::cli;
  platform::PrepareConsole();
  fernstow::SetSettingsNotifier([](const std::string& text) { std::fprintf(stderr, "fernstow: %s\n", text.c_str()); });
  const std::vector<std::string> args = platform::Arguments(argc, argv);
  if (args.size() < 2) return BadUsage("no command given");
  const std::string& command = args[1];
  const std::vector<std::string> rest(args.begin() + 2, args.end());
  const std::map<std::string, int (*)(const std::vector<std::string>&)> commands = {
      {"menu", MenuCommand},
      {"settings", SettingsCommand},
      {"list", ListCommand},
      {"here", HereCommand},
      {"backup", BackupCommand},
  };
  if (command == "--help" || command == "-h") {
    std::fputs(UsageText().c_str(), stdout);
    return kSuccess;
  }
  if (command == "--version") {
    std::printf("fernstow %s\n", FERNSTOW_VERSION);
    return kSuccess;
  }
  const auto found = commands.find(command);
  if (found == commands.end()) return BadUsage("unknown command \"" + command + "\"");
  platform::CatchInterrupts();
  int status = kFailure;
  try {
    status = found->second(rest);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fernstow: %s\n", fernstow::Printable(error.what()).c_str());
  }
  // Output that did not arrive (a full disk, a closed pipe) is a failure like any other.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "fernstow: the output could not be written\n");
    if (status == kSuccess || status == kSkipped) status = kFailure;
  }
  return status;
}
