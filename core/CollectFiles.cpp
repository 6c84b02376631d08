#include "CollectFiles.h"

#include "IgnoreStack.h"
#include "WordList.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "platform/SystemError.h"
#include "text/PathText.h"

namespace fernstow {
namespace {

using platform::EntryKind;

// One folder being walked: its entries, read whole so that no folder stays open below it, and
// how far the walk has come through them.
struct Level {
  std::string folder;
  std::uint32_t listed = 0;  // its number in the list
  std::vector<platform::DirEntry> entries;
  std::size_t next = 0;
};

SkipReason NonRegularReason(EntryKind kind) {
  switch (kind) {
    case EntryKind::Fifo: return SkipReason::Fifo;
    case EntryKind::Socket: return SkipReason::Socket;
    case EntryKind::FolderLink: return SkipReason::FolderLink;
    case EntryKind::DanglingLink: return SkipReason::DanglingLink;
    default: return SkipReason::Device;
  }
}

}  // namespace

// Walked with a stack of its own rather than by recursion, so that no depth of folders can
// exhaust the thread's stack.
void CollectFiles(const std::string& dir, FileList& list, std::vector<Skipped>& skipped,
                  Breather& breather, const TCfg& cfg, const LeftOutSink& leftOut) {
  std::vector<Level> stack;
  IgnoreStack ignores(dir, cfg.GitIgnore);
  const auto enter = [&](const std::string& folder, platform::FolderLink link) {
    Level level{folder, 0, {}, 0};
    try {
      const auto keep = [&](const platform::DirEntry& entry) {
        breather.Tick();
        level.entries.push_back(entry);
      };
      platform::ForEachEntry(folder, keep, link);
    } catch (const platform::SystemError& error) {
      skipped.push_back({folder, SkipReason::UnreadableFolder, error.what()});
      return;
    }
    level.listed = list.AddFolder(folder, stack.empty() ? FileList::kNoParent : stack.back().listed);
    ignores.Enter(folder, FolderHolds::In(folder, level.entries));
    stack.push_back(std::move(level));
  };
  // The rule that leaves an entry out, worded only for a listener.
  const auto leftOutBy = [&](const platform::DirEntry& entry) -> std::optional<std::string> {
    const bool folder = entry.kind == EntryKind::Folder;
    if (folder || entry.kind == EntryKind::FolderLink)
      if (auto word = DirWordExcluding(entry.name, cfg)) return word;
    const auto ignored = ignores.LeftOut(entry.name, folder);
    if (!ignored) return std::nullopt;
    return leftOut ? ignored->Describe() : std::string();
  };
  enter(dir, platform::FolderLink::Follow);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.entries.size()) {
      stack.pop_back();
      ignores.Leave();
      continue;
    }
    const platform::DirEntry& entry = level.entries[level.next++];
    const std::string path = JoinPath(level.folder, entry.name);
    const bool link = entry.kind == EntryKind::FolderLink || entry.kind == EntryKind::DanglingLink;
    if (const auto rule = leftOutBy(entry)) {
      if (leftOut) leftOut(path, entry.kind == EntryKind::Folder, *rule);
    } else if (entry.kind == EntryKind::File) {
      list.Add(level.listed, entry.name, false);
    } else if (entry.kind == EntryKind::Folder) {
      enter(path, platform::FolderLink::Refuse);
    } else if (link && platform::kArchivesHoldUnixModes) {
      list.Add(level.listed, entry.name, true);
    } else {
      skipped.push_back({path, NonRegularReason(entry.kind), ""});
    }
  }
}

}  // namespace fernstow
