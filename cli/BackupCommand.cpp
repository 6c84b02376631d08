#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Commands.h"
#include "ProgressLine.h"
#include "core/ArchiveNaming.h"
#include "core/BackupJob.h"
#include "core/BackupMenu.h"
#include "lang/English.h"
#include "text/PathText.h"
#include "text/Printable.h"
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
    else if (options && arg.starts_with('-')) why = en::UnknownOption(arg);
    else if (!platform::FolderExists(arg)) why = en::NotAFolder(arg);
    else parsed.folders.push_back(platform::FullPath(arg));
  }
  // A folder named twice, in whatever form, is one folder of the selection.
  std::vector<std::string> unique;
  for (const std::string& folder : parsed.folders)
    if (std::none_of(unique.begin(), unique.end(), [&](const std::string& u) { return SamePath(u, folder); }))
      unique.push_back(folder);
  parsed.folders = std::move(unique);
  if (parsed.folders.empty() && why.empty()) why = en::kNoFolderGiven;
  if (!why.empty()) return std::nullopt;
  return parsed;
}

// How the archive's size compares with what was read: a share up to twice the input, a multiple
// above, as for an archive of many tiny files, whose records outweigh their contents.
std::string SizeRatio(std::uint64_t archive, std::uint64_t read) {
  if (read == 0) return "";
  const double ratio = static_cast<double>(archive) / static_cast<double>(read);
  if (ratio >= 2) return en::TimesTheSizeRead(ratio);
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * ratio);
  return text;
}

void PrintSummary(const JobProgress& p, std::uint64_t archiveSize, std::chrono::duration<double> took) {
  const std::string summary = en::Summary(p.stored - p.links, p.links, p.entries - p.stored, en::Bytes(p.bytesRead),
                                          en::Bytes(archiveSize), SizeRatio(archiveSize, p.bytesRead), took.count());
  std::fprintf(stderr, "%s\n", summary.c_str());
}

void PrintSkipped(const BackupJob& job) {
  for (const JobNote& note : job.Notes()) Tell(Describe(note, Language::English));
  for (const Skipped& skipped : job.SkippedItems()) Tell(Describe(skipped, Language::English));
}

// Runs the job of a backup item of the context menu, with the names the menu would show now.
int RunBackup(MenuOffset offset, const std::vector<std::string>& args) {
  std::string why;
  const auto parsed = ParseArgs(args, why);
  if (!parsed) return BadUsage(why);
  const bool loaded = LoadSettings();
  if (offset == kBackupToFolder && !loaded) return BadUsage(en::kBackupFolderUnknown);
  if (offset == kBackupToFolder && !Cfg.BackupDir.empty() && !IsFullPath(Cfg.BackupDir))
    return BadUsage(en::BackupFolderNotFull(Cfg.BackupDir));
  if (offset == kBackupToFolder && AtReadingLimit(Cfg.BackupDir))
    return BadUsage(en::BackupFolderMayBeCut(kLongestText));
  const BackupMenu menu = BuildMenu(parsed->folders, Cfg, TodayText());
  const auto target = CommandTarget(offset, parsed->folders, menu, Cfg);
  if (!target && offset == kBackupToFolder) return BadUsage(en::kNoBackupFolder);
  if (!target) return BadUsage(en::kNoArchiveName);

  BackupJob job;
  job.SetJob(target->zipFile, target->baseDir, parsed->folders, Cfg);
  ProgressLine line(!parsed->quiet && platform::ErrorIsTerminal());
  JobCarrier carrier;
  if (!parsed->quiet) {
    carrier.addItem = [&](const std::string& name) {
      line.Clear();  // the name goes on a line of its own; the progress line comes back below it
      std::printf("%s\n", Printable(name).c_str());
      std::fflush(stdout);
    };
  }
  carrier.breathe = [&](const JobProgress& progress) {
    if (platform::Interrupted()) throw JobCancelled();
    line.Show(progress);
  };
  const auto start = std::chrono::steady_clock::now();
  try {
    job.Run(carrier);
  } catch (const JobCancelled& stopped) {
    line.Clear();
    Tell(stopped.what());
    return kInterrupted;
  } catch (const std::exception& error) {
    line.Clear();
    if (!job.Written().empty()) std::printf("%s\n", Printable(job.Written()).c_str());
    std::fflush(stdout);
    PrintSkipped(job);
    if (job.Progress().untried > 0) Tell(en::NeverTried(job.Progress().untried));
    Tell(error.what());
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
