#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_set>
#include <utility>

#include "Commands.h"
#include "FolderArgs.h"
#include "core/ArchiveNaming.h"
#include "core/BackupJob.h"
#include "core/BackupMenu.h"
#include "core/Breather.h"
#include "core/EntryNames.h"
#include "core/KeepNewest.h"
#include "core/Selection.h"
#include "lang/English.h"
#include "platform/Console.h"
#include "platform/SystemError.h"
#include "settings/Settings.h"
#include "text/PathText.h"
#include "text/Printable.h"
#include "zip/ZipNames.h"

namespace fernstow::cli {
namespace {

// The name a file or folder at `path` has, or would have, in the archive.
std::string StoredName(const std::string& path, std::size_t nameStart, bool isFolder) {
  return ToZipName(EntryName(path, nameStart) + (isFolder ? "/" : ""));
}

// Prints the names of the archive's entries as they come: each entry after the folder entries
// of its name that came before none.
class EntryPrinter {
 public:
  void operator()(const std::string& zipName) {
    for (const std::string& folder : FolderEntriesOf(zipName))
      if (folders_.insert(folder).second) Print(folder);
    if (!zipName.ends_with('/')) Print(zipName);
  }

 private:
  static void Print(const std::string& name) { std::printf("%s\n", Printable(name).c_str()); }
  std::unordered_set<std::string> folders_;
};

// With the Keep setting, the archives that a backup "here" would move to the trash, a line each.
void TellWhatKeepLetsGo(const std::vector<std::string>& folders) {
  if (Cfg.Keep <= 0) return;
  const auto target = CommandTarget(kBackupHere, folders, BuildMenu(folders, Cfg, TodayText()), Cfg);
  if (!target) return;
  try {
    for (const std::string& path : PlanKeep(target->zipFile, Cfg.Keep).toTrash)
      TellLine(en::WouldMoveToTrash(Cfg.Keep, path));
  } catch (const platform::SystemError&) {
    // A folder that cannot be listed has no archives to let go; the backup would say why it cannot write there.
  }
}

}  // namespace

// What a backup of the folders would hold, one name per line in the archive's order; with
// --excluded, what it would leave out and why, sorted by name. Nothing is written.
int PreviewCommand(const std::vector<std::string>& args) {
  std::string why;
  const auto parsed = ParseFolderArgs(args, {{"--excluded"}}, why);
  if (!parsed) return BadUsage(why);
  const bool excluded = parsed->options.contains("--excluded");
  LoadSettings();
  const std::size_t nameStart = NameStart(parsed->folders);
  std::vector<std::pair<std::string, std::string>> leftOut;  // name, rule
  const LeftOutSink hear = [&](const std::string& path, bool isFolder, const std::string& rule) {
    leftOut.emplace_back(StoredName(path, nameStart, isFolder), rule);
  };
  Breather breather([] {
    if (platform::Interrupted()) throw JobCancelled();
  });
  const auto isOwn = [&](const std::string& path) {
    const bool own = IsTemporaryArchiveName(FileNamePart(path));
    if (own && excluded) hear(path, false, en::kTemporaryArchiveRule);
    return own;
  };
  std::optional<Selection> found;
  try {
    found = Select(parsed->folders, Cfg, breather, isOwn, excluded ? hear : LeftOutSink());
  } catch (const JobCancelled&) {
    Tell(en::kPreviewStopped);
    return kInterrupted;
  }
  const Selection& selection = *found;
  if (excluded) {
    std::sort(leftOut.begin(), leftOut.end());
    for (const auto& [name, rule] : leftOut) std::printf("%s\t%s\n", Printable(rule).c_str(), Printable(name).c_str());
  } else {
    EntryPrinter print;
    selection.InOrder([&](std::size_t i) { print(StoredName(selection.files.Path(i), nameStart, false)); },
                      [&](const FileList::Folder& folder) { print(StoredName(folder.path, nameStart, true)); });
  }
  std::fflush(stdout);
  TellWhatKeepLetsGo(parsed->folders);
  for (const Skipped& skipped : selection.skipped) TellLine(Describe(skipped, Language::English));
  return selection.skipped.empty() ? kSuccess : kSkipped;
}

}  // namespace fernstow::cli
