// A driver of one backup job for the shell tests, which hand what it writes to other archivers:
//   backup_tool ARCHIVE FOLDER [--password-file=FILE] [--threads=N] [--verify]
// backs up FOLDER (its entries named from the folder's own name on) into ARCHIVE with the default
// rules: encrypted with the first line of FILE, compressing ahead on N threads (0: every file
// at its turn), and read back before it takes its name with --verify.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>

#include "core/BackupJob.h"
#include "platform/Console.h"
#include "text/PathText.h"

namespace {

using namespace fernstow;

std::string_view ValueOf(std::string_view arg, std::string_view option) {
  return arg.starts_with(option) ? arg.substr(option.size()) : std::string_view();
}

int Run(const std::vector<std::string>& args) {
  if (args.size() < 3) {
    std::fputs("usage: backup_tool ARCHIVE FOLDER [--password-file=FILE] [--threads=N] [--verify]\n", stderr);
    return 2;
  }
  BackupJob job;
  TCfg cfg = DefaultCfg();
  cfg.Verify = false;
  for (std::size_t i = 3; i < args.size(); ++i) {
    if (const auto file = ValueOf(args[i], "--password-file="); !file.empty()) {
      std::ifstream in{std::string(file)};
      std::string line;
      std::getline(in, line);
      job.Password = platform::Secret(std::move(line));
    } else if (const auto threads = ValueOf(args[i], "--threads="); !threads.empty()) {
      job.CompressThreads = static_cast<unsigned>(std::stoul(std::string(threads)));
    } else if (args[i] == "--verify") {
      cfg.Verify = true;
    } else {
      return 2;
    }
  }
  const std::string folder = WithoutTrailingSeparator(args[2]);
  job.SetJob(args[1], FolderPart(folder), {folder}, cfg);
  job.Run({});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(platform::Arguments(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "backup_tool: %s\n", error.what());
    return 1;
  }
}
