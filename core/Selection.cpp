#include "Selection.h"

#include <algorithm>

#include "CollectFiles.h"
#include "ExtensionRules.h"
#include "IgnoreStack.h"
#include "WordList.h"
#include "platform/FileSystem.h"
#include "text/PathText.h"

namespace fernstow {
namespace {

// The folders from below `outer` down to `inner`, in that order.
std::vector<std::string> StepsDown(const std::string& inner, const std::string& outer) {
  std::vector<std::string> steps;
  for (std::string step = inner; step.size() > outer.size(); step = WithoutTrailingSeparator(FolderPart(step)))
    steps.push_back(step);
  std::reverse(steps.begin(), steps.end());
  return steps;
}

// Whether walking `outer` reaches `inner`: every folder on the way, `inner` included, is a folder
// of its own (no link) that the rules let in.
bool WalkedAsPartOf(const std::string& inner, const std::string& outer, const TCfg& cfg) {
  if (!IsWithin(inner, outer) || SamePath(inner, outer)) return false;
  IgnoreStack ignores(outer, cfg.GitIgnore);
  ignores.Enter(outer, FolderHolds::Probe(outer));
  for (const std::string& step : StepsDown(inner, outer)) {
    const std::string name = FileNamePart(step);
    if (platform::KindOf(step) != platform::EntryKind::Folder || DirWordExcluding(name, cfg) ||
        ignores.LeftOut(name, true))
      return false;
    ignores.Enter(step, FolderHolds::Probe(step));
  }
  return true;
}

// The selected folders, each once.
std::vector<std::string> WalkedFolders(const std::vector<std::string>& folders, const TCfg& cfg) {
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    bool covered = false;
    for (std::size_t j = 0; j < folders.size() && !covered; ++j)
      covered = j != i && (WalkedAsPartOf(folders[i], folders[j], cfg) || (j < i && SamePath(folders[i], folders[j])));
    if (!covered) walked.push_back(folders[i]);
  }
  return walked;
}

}  // namespace

void Selection::InOrder(const std::function<void(std::size_t file)>& file,
                        const std::function<void(const FileList::Folder& folder)>& folder) const {
  auto empty = emptyFolders.begin();
  const auto foldersBefore = [&](std::size_t place) {
    for (; empty != emptyFolders.end() && empty->place <= place; ++empty) folder(*empty);
  };
  for (std::size_t i = 0; i < files.Size(); ++i) {
    foldersBefore(i);
    file(i);
  }
  foldersBefore(files.Size());
}

Selection Select(const std::vector<std::string>& folders, const TCfg& cfg, Breather& breather,
                 const std::function<bool(const std::string& path)>& isOwn, const LeftOutSink& leftOut) {
  Selection selection;
  const std::vector<std::string> walked = WalkedFolders(folders, cfg);
  // A folder left out by one walk that holds a folder walked on its own is not wholly left out.
  const LeftOutSink hear = !leftOut ? leftOut : [&](const std::string& path, bool isFolder, const std::string& rule) {
    const auto holdsWalked = [&](const std::string& folder) { return IsWithin(folder, path); };
    if (!isFolder || std::none_of(walked.begin(), walked.end(), holdsWalked)) leftOut(path, isFolder, rule);
  };
  for (const std::string& folder : walked)
    CollectFiles(folder, selection.files, selection.skipped, breather, cfg, hear);
  // A link on the way to a folder walked on its own is stored as that folder, not also as a link:
  // no two entries share a name.
  selection.files.DropLinksIf([&walked](const std::string& link) {
    return std::any_of(walked.begin(), walked.end(),
                       [&link](const std::string& folder) { return IsWithin(folder, link); });
  });
  selection.files.DropIf(isOwn);
  selection.listed = selection.files.Size();
  selection.files.DropIf([&](const std::string& path) {
    auto rule = ExtRowExcluding(path, cfg);
    if (!rule) rule = ExtWordExcluding(path, cfg);
    if (rule && leftOut) leftOut(path, false, *rule);
    return rule.has_value();
  });
  selection.excluded = selection.listed - selection.files.Size();
  selection.emptyFolders = selection.files.EmptyFolders();
  return selection;
}

}  // namespace fernstow
