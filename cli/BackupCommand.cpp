#include <chrono>
#include <cstdio>

#include "Commands.h"
#include "ProgressLine.h"
#include "core/ArchiveNaming.h"
#include "core/BackupJob.h"
#include "core/BackupMenu.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "settings/Settings.h"

namespace fernstow::cli {
namespace {

struct BackupArgs {
  bool quiet = false;
  std::vector<std::string> folders;  // full paths, as the shell hands them over
};

std::optional<BackupArgs> ParseArgs(const std::vector<std::string>& args, std::string& why) {
  BackupArgs parsed;
  for (const std::string& arg : args) {
    if (arg == "--quiet" || arg == "-q") parsed.quiet = true;
    else if (!platform::FolderExists(arg)) why = "not a folder: " + arg;
    else parsed.folders.push_back(platform::FullPath(arg));
  }
  if (parsed.folders.empty() && why.empty()) why = "no folder given";
  if (!why.empty()) return std::nullopt;
  return parsed;
}

void PrintSummary(const JobProgress& p, std::uint64_t archiveSize, std::chrono::duration<double> took) {
  const double ratio = p.bytesRead > 0 ? 100.0 * static_cast<double>(archiveSize) / static_cast<double>(p.bytesRead) : 0;
  std::fprintf(stderr, "%zu entries, %s read, %s written (%.1f%%), %.2f s\n", p.stored, Bytes(p.bytesRead).c_str(),
               Bytes(archiveSize).c_str(), ratio, took.count());
}

// Runs the job of a backup item of the context menu, with the names the menu would show now.
int RunBackup(MenuOffset offset, const std::vector<std::string>& args) {
  std::string why;
  const auto parsed = ParseArgs(args, why);
  if (!parsed) return BadUsage(why);
  LoadSettings();
  const BackupMenu menu = BuildMenu(parsed->folders, Cfg, TodayText());
  const auto target = CommandTarget(offset, parsed->folders, menu, Cfg);
  if (!target && offset == kBackupToFolder) return BadUsage("no backup folder is set (fernstow settings BackupDir=FOLDER)");
  if (!target) return BadUsage("this selection gives no archive name");

  BackupJob job;
  job.SetJob(target->zipFile, target->baseDir, parsed->folders);
  ProgressLine line(!parsed->quiet && platform::ErrorIsTerminal());
  JobCarrier carrier;
  if (!parsed->quiet) carrier.addItem = [&](const std::string& name) { std::printf("%s\n", name.c_str()); };
  carrier.breathe = [&](const JobProgress& progress) { line.Show(progress); };
  const auto start = std::chrono::steady_clock::now();
  try {
    if (job.Run(carrier) == JobOutcome::NoTargetFolder) {
      line.Clear();
      std::fprintf(stderr, "fernstow: cannot create the folder of %s\n", job.ZipFile().c_str());
      return kFailure;
    }
  } catch (const std::exception& error) {
    line.Clear();
    if (platform::LookUp(job.ZipFile())) std::printf("%s\n", job.ZipFile().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "fernstow: %s\n", error.what());
    return kFailure;
  }
  line.Clear();
  std::printf("%s\n", job.ZipFile().c_str());
  std::fflush(stdout);
  const auto archive = platform::LookUp(job.ZipFile());
  if (!parsed->quiet) PrintSummary(job.Progress(), archive ? archive->size : 0, std::chrono::steady_clock::now() - start);
  return kSuccess;
}

}  // namespace

int HereCommand(const std::vector<std::string>& args) { return RunBackup(kBackupHere, args); }
int BackupCommand(const std::vector<std::string>& args) { return RunBackup(kBackupToFolder, args); }

}  // namespace fernstow::cli
