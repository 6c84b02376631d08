#include <chrono>
#include <cstdio>

#include "Commands.h"
#include "ProgressLine.h"
#include "core/ArchiveNaming.h"
#include "core/BackupJob.h"
#include "core/BackupMenu.h"
#include "core/PathText.h"
#include "core/Printable.h"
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
  bool options = true;  // until "--", after which every argument is a folder
  for (const std::string& arg : args) {
    if (options && arg == "--") options = false;
    else if (options && (arg == "--quiet" || arg == "-q")) parsed.quiet = true;
    else if (!platform::FolderExists(arg)) why = "not a folder: " + Printable(arg);
    else parsed.folders.push_back(platform::FullPath(arg));
  }
  if (parsed.folders.empty() && why.empty()) why = "no folder given";
  if (!why.empty()) return std::nullopt;
  return parsed;
}

// "1 file", "2 files".
std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// How the archive's size compares with what was read: a share up to twice the input, a multiple
// above, as for an archive of many tiny files, whose records outweigh their contents.
std::string SizeRatio(std::uint64_t archive, std::uint64_t read) {
  if (read == 0) return "";
  const double ratio = static_cast<double>(archive) / static_cast<double>(read);
  char text[48];
  if (ratio < 2) std::snprintf(text, sizeof text, " (%.1f%%)", 100 * ratio);
  else std::snprintf(text, sizeof text, " (%.1f times the size read)", ratio);
  return text;
}

void PrintSummary(const JobProgress& p, std::uint64_t archiveSize, std::chrono::duration<double> took) {
  std::fprintf(stderr, "%s, %s, %s read, %s written%s, %.2f s\n", Count(p.stored, "file", "files").c_str(),
               Count(p.entries - p.stored, "folder", "folders").c_str(), Bytes(p.bytesRead).c_str(),
               Bytes(archiveSize).c_str(), SizeRatio(archiveSize, p.bytesRead).c_str(), took.count());
}

void PrintSkipped(const BackupJob& job) {
  for (const Skipped& skipped : job.SkippedItems())
    std::fprintf(stderr, "fernstow: %s\n", Printable(Describe(skipped)).c_str());
}

// Runs the job of a backup item of the context menu, with the names the menu would show now.
int RunBackup(MenuOffset offset, const std::vector<std::string>& args) {
  std::string why;
  const auto parsed = ParseArgs(args, why);
  if (!parsed) return BadUsage(why);
  LoadSettings();
  if (offset == kBackupToFolder && !Cfg.BackupDir.empty() && !IsFullPath(Cfg.BackupDir))
    return BadUsage("the backup folder \"" + Printable(Cfg.BackupDir) + "\" is not a full path");
  const BackupMenu menu = BuildMenu(parsed->folders, Cfg, TodayText());
  const auto target = CommandTarget(offset, parsed->folders, menu, Cfg);
  if (!target && offset == kBackupToFolder) return BadUsage("no backup folder is set (fernstow settings BackupDir=FOLDER)");
  if (!target) return BadUsage("this selection gives no archive name");

  BackupJob job;
  job.SetJob(target->zipFile, target->baseDir, parsed->folders, Cfg);
  ProgressLine line(!parsed->quiet && platform::ErrorIsTerminal());
  JobCarrier carrier;
  if (!parsed->quiet) carrier.addItem = [&](const std::string& name) { std::printf("%s\n", Printable(name).c_str()); };
  carrier.breathe = [&](const JobProgress& progress) {
    if (platform::Interrupted()) throw JobCancelled();
    line.Show(progress);
  };
  const auto start = std::chrono::steady_clock::now();
  try {
    if (job.Run(carrier) == JobOutcome::NoTargetFolder) {
      line.Clear();
      std::fprintf(stderr, "fernstow: cannot create the folder of %s\n", Printable(job.ZipFile()).c_str());
      return kFailure;
    }
  } catch (const JobCancelled& stopped) {
    line.Clear();
    std::fprintf(stderr, "fernstow: %s\n", stopped.what());
    return kInterrupted;
  } catch (const std::exception& error) {
    line.Clear();
    if (!job.Written().empty()) std::printf("%s\n", Printable(job.Written()).c_str());
    std::fflush(stdout);
    PrintSkipped(job);
    std::fprintf(stderr, "fernstow: %s\n", Printable(error.what()).c_str());
    return kFailure;
  }
  line.Clear();
  std::printf("%s\n", Printable(job.Written()).c_str());
  std::fflush(stdout);
  PrintSkipped(job);
  const auto archive = platform::LookUp(job.Written());
  if (!parsed->quiet) PrintSummary(job.Progress(), archive ? archive->size : 0, std::chrono::steady_clock::now() - start);
  return job.SkippedItems().empty() ? kSuccess : kSkipped;
}

}  // namespace

int HereCommand(const std::vector<std::string>& args) { return RunBackup(kBackupHere, args); }
int BackupCommand(const std::vector<std::string>& args) { return RunBackup(kBackupToFolder, args); }

}  // namespace fernstow::cli
