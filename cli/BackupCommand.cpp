#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "Commands.h"
#include "FolderArgs.h"
#include "Notifier.h"
#include "ProgressLine.h"
#include "core/ArchiveNaming.h"
#include "core/ArchivePassword.h"
#include "core/BackupJob.h"
#include "core/BackupMenu.h"
#include "lang/English.h"
#include "text/PathText.h"
#include "text/Printable.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/PasswordEntry.h"
#include "settings/Settings.h"

namespace fernstow::cli {
namespace {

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

void PrintSummary(const JobProgress& p, std::uint64_t archiveSize, std::chrono::duration<double> took, bool encrypted) {
  const std::string summary = en::Summary(p.stored - p.links, p.links, p.entries - p.stored, en::Bytes(p.bytesRead),
                                          en::Bytes(archiveSize), SizeRatio(archiveSize, p.bytesRead), took.count());
  std::fprintf(stderr, "%s%s\n", summary.c_str(), encrypted ? en::kEncryptedSummary : "");
}

// The password of an encrypted backup: from the file named, or typed twice on the terminal. Sets
// `why` and gives an empty one when there is none to be had.
platform::Secret CommandPassword(const FolderArgs& parsed, std::string& why) {
  if (const auto file = parsed.values.find("--password-file"); file != parsed.values.end()) {
    try {
      platform::Secret password = platform::ReadPasswordFile(file->second);
      if (CheckNewPassword(password, password) == NewPassword::TooLong) why = en::kPasswordTooLong;
      return why.empty() ? std::move(password) : platform::Secret();
    } catch (const Error& error) {
      why = error.what();
      return {};
    }
  }
  auto first = platform::AskPassword(en::kPasswordPrompt);
  if (!first) {
    why = en::kNoTerminalForPassword;
    return {};
  }
  platform::Secret second;
  if (!first->Empty())
    if (auto again = platform::AskPassword(en::kPasswordAgainPrompt)) second = std::move(*again);
  switch (CheckNewPassword(*first, second)) {
    case NewPassword::Empty: why = en::kEmptyPassword; return {};
    case NewPassword::Different: why = en::kPasswordsDiffer; return {};
    case NewPassword::TooLong: why = en::kPasswordTooLong; return {};
    case NewPassword::Fine: break;
  }
  return std::move(*first);
}

// What the job has to tell beside its archive, a line each: its notes, then what it skipped.
std::string JobNotes(const BackupJob& job) {
  std::string lines;
  for (const JobNote& note : job.Notes()) lines += (lines.empty() ? "" : "\n") + Describe(note, Language::English);
  for (const Skipped& skipped : job.SkippedItems())
    lines += (lines.empty() ? "" : "\n") + Describe(skipped, Language::English);
  return lines;
}

void PrintSkipped(const BackupJob& job) {
  for (const JobNote& note : job.Notes()) TellLine(Describe(note, Language::English));
  for (const Skipped& skipped : job.SkippedItems()) TellLine(Describe(skipped, Language::English));
}

// Runs the job of a backup item of the context menu, with the names the menu would show now.
int RunBackup(MenuOffset offset, const std::vector<std::string>& args) {
  std::string why;
  const auto parsed = ParseFolderArgs(args, {{"--quiet", "-q"}, {"--encrypt"}, {"--notify"}}, why, {"--password-file"});
  if (!parsed) {
    // Started from a file manager's menu, nobody reads stderr: a wrong selection is told too.
    if (std::find(args.begin(), args.end(), "--notify") != args.end()) Notifier(args.back()).Failed(why);
    return BadUsage(why);
  }
  const bool quiet = parsed->options.contains("--quiet");
  // Until the archive has its name, a refusal names the first folder.
  std::optional<Notifier> notifier;
  if (parsed->options.contains("--notify")) notifier.emplace(parsed->folders.front());
  const auto refuse = [&](const std::string& reason) {
    if (notifier) notifier->Failed(reason);
    return BadUsage(reason);
  };
  const bool loaded = LoadSettings();
  if (offset == kBackupToFolder && !loaded) return refuse(en::kBackupFolderUnknown);
  if (offset == kBackupToFolder && !Cfg.BackupDir.empty() && !IsFullPath(Cfg.BackupDir))
    return refuse(en::BackupFolderNotFull(Cfg.BackupDir));
  if (offset == kBackupToFolder && AtReadingLimit(Cfg.BackupDir))
    return refuse(en::BackupFolderMayBeCut(kLongestText));
  const BackupMenu menu = BuildMenu(parsed->folders, Cfg, TodayText());
  const auto target = CommandTarget(offset, parsed->folders, menu, Cfg);
  if (!target && offset == kBackupToFolder) return refuse(en::kNoBackupFolder);
  if (!target) return refuse(en::kNoArchiveName);
  if (notifier) notifier->Started(target->zipFile);

  BackupJob job;
  if (Cfg.Encrypt || parsed->options.contains("--encrypt") || parsed->values.contains("--password-file")) {
    // Ctrl-C at a prompt ends the asking, or comes with the line typed: a stop either way.
    bool cutShort = false;
    try {
      job.Password = CommandPassword(*parsed, why);
    } catch (const Error&) {
      if (!platform::Interrupted()) throw;
      cutShort = true;
    }
    if (platform::Interrupted()) {
      if (cutShort) std::fputc('\n', stderr);  // the prompt's line was left open
      Tell(JobCancelled().what());
      if (notifier) notifier->Stopped();
      return kInterrupted;
    }
    if (job.Password.Empty()) {
      if (notifier) notifier->Failed(why);
      Tell(why);
      return kBadUsage;
    }
  }
  job.SetJob(target->zipFile, target->baseDir, parsed->folders, Cfg);
  ProgressLine line(!quiet && platform::ErrorIsTerminal());
  JobCarrier carrier;
  if (!quiet) {
    carrier.addItem = [&](const std::string& name) {
      // A write waits for as long as a pipe that nobody reads stays full: a stop asked for is heard
      // before it, and once a write has failed (the stop cut it short) no more are tried.
      if (platform::Interrupted()) throw JobCancelled();
      if (std::ferror(stdout)) return;
      line.Clear();  // the name goes on a line of its own; the progress line comes back below it
      std::printf("%s\n", Printable(name).c_str());
      std::fflush(stdout);
    };
  }
  carrier.breathe = [&](const JobProgress& progress) {
    if (platform::Interrupted()) throw JobCancelled();
    line.Show(progress);
    if (notifier) notifier->Progress(progress);
  };
  const auto start = std::chrono::steady_clock::now();
  try {
    job.Run(carrier);
  } catch (const JobCancelled& stopped) {
    line.Clear();
    Tell(stopped.what());
    if (notifier) notifier->Stopped();
    return kInterrupted;
  } catch (const std::exception& error) {
    line.Clear();
    if (!job.Written().empty()) std::printf("%s\n", Printable(job.Written()).c_str());
    std::fflush(stdout);
    PrintSkipped(job);
    if (job.Progress().untried > 0) Tell(en::NeverTried(job.Progress().untried));
    Tell(error.what());
    if (notifier) notifier->Failed(error.what());
    return kFailure;
  }
  line.Clear();
  std::printf("%s\n", Printable(job.Written()).c_str());
  std::fflush(stdout);
  PrintSkipped(job);
  if (notifier) notifier->Done(job.Written(), JobNotes(job));
  const auto archive = platform::LookUp(job.Written());
  if (!quiet)
    PrintSummary(job.Progress(), archive ? archive->size : 0, std::chrono::steady_clock::now() - start,
                 !job.Password.Empty());
  return job.SkippedItems().empty() ? kSuccess : kSkipped;
}

}  // namespace

int HereCommand(const std::vector<std::string>& args) { return RunBackup(kBackupHere, args); }
int BackupCommand(const std::vector<std::string>& args) { return RunBackup(kBackupToFolder, args); }

}  // namespace fernstow::cli
