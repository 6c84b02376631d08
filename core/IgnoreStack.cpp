#include "IgnoreStack.h"

#include <algorithm>

#include "GitRepository.h"
#include "platform/PathStyle.h"
#include "text/PathText.h"

namespace fernstow {
namespace {

constexpr char kGitIgnore[] = ".gitignore";
constexpr char kFernstowIgnore[] = ".fernstowignore";
constexpr char kGit[] = ".git";
constexpr IgnoreCase kCase = platform::kNamesIgnoreCase ? IgnoreCase::Insensitive : IgnoreCase::Sensitive;

bool IsName(std::string_view name, std::string_view wanted) {
  return platform::kNamesIgnoreCase ? LowerAscii(name) == wanted : name == wanted;
}

}  // namespace

// An ignore file is read where it is a file of its own, never through a link.
FolderHolds FolderHolds::In(const std::string& folder, const std::vector<platform::DirEntry>& entries) {
  FolderHolds holds;
  bool git = false;
  for (const platform::DirEntry& entry : entries) {
    const bool file = entry.kind == platform::EntryKind::File;
    holds.gitignore |= file && IsName(entry.name, kGitIgnore) && !IsSymbolicLink(JoinPath(folder, entry.name));
    holds.fernstowignore |= file && IsName(entry.name, kFernstowIgnore) && !IsSymbolicLink(JoinPath(folder, entry.name));
    git |= IsName(entry.name, kGit);
  }
  holds.git = git && HoldsRepository(folder);
  return holds;
}

FolderHolds FolderHolds::Probe(const std::string& folder) {
  const auto file = [&](const char* name) {
    const std::string path = JoinPath(folder, name);
    return platform::KindOf(path) == platform::EntryKind::File && !IsSymbolicLink(path);
  };
  return {file(kGitIgnore), file(kFernstowIgnore), HoldsRepository(folder)};
}

std::string IgnoredBy::Describe() const {
  return *file + ":" + std::to_string(rule->line) + ":" + rule->pattern;
}

struct IgnoreStack::Source {
  std::string file;
  IgnoreRules rules;
  std::size_t base;  // where the path from the file's own folder begins in a candidate
};

struct IgnoreStack::Level {
  std::string relative;         // the folder's path from its repository's root, with a trailing '/'
  std::vector<Source> sources;  // the first that matches decides
  bool startsProject = false;   // the root of the project or of a repository within it
  bool repository = false;      // a repository's root: its info/exclude and the global file apply
  std::vector<Source> repositorySources;  // its info/exclude, below every folder's own files
  bool keepsAll = false;                  // .git or a folder within it
};

IgnoreStack::IgnoreStack(const std::string& selected, bool gitRules) : gitRules_(gitRules) {
  if (!gitRules_) return;
  const auto repository = RepositoryRootOf(selected);
  if (!repository) return;
  // The folders from the root down to the one above the selection.
  std::vector<std::string> above;
  for (std::string at = WithoutTrailingSeparator(FolderPart(WithoutTrailingSeparator(selected)));
       at.size() >= repository->size() && IsWithin(at, *repository);
       at = WithoutTrailingSeparator(FolderPart(at))) {
    above.push_back(at);
    if (SamePath(at, *repository)) break;
  }
  for (auto folder = above.rbegin(); folder != above.rend(); ++folder) Enter(*folder, FolderHolds::Probe(*folder));
}

IgnoreStack::~IgnoreStack() = default;

void IgnoreStack::ReadInto(std::vector<Source>& to, const std::string& file, std::size_t base) {
  if (auto text = ReadTextFile(file)) {
    IgnoreRules rules(*text, kCase);
    if (!rules.Empty()) to.push_back({file, std::move(rules), base});
  }
}

void IgnoreStack::Enter(const std::string& folder, const FolderHolds& holds) {
  Level level;
  const std::string name = FileNamePart(folder);
  if (!levels_.empty() && (levels_.back().keepsAll || IsName(name, kGit))) {
    level.keepsAll = true;
    levels_.push_back(std::move(level));
    return;
  }
  // The project's root, or a repository within it, which starts afresh with its own rules.
  level.startsProject = levels_.empty() || (gitRules_ && holds.git);
  if (!level.startsProject) level.relative = levels_.back().relative + name + '/';
  const std::size_t base = level.relative.size();
  if (holds.fernstowignore) ReadInto(level.sources, JoinPath(folder, kFernstowIgnore), base);
  if (gitRules_ && holds.gitignore) ReadInto(level.sources, JoinPath(folder, kGitIgnore), base);
  level.repository = level.startsProject && gitRules_ && holds.git;
  if (level.repository) ReadInto(level.repositorySources, InfoExcludeOf(folder), 0);
  if (level.repository && !globalRead_) {
    if (const auto global = GlobalExcludesFile()) ReadInto(global_, *global, 0);
    globalRead_ = true;
  }
  levels_.push_back(std::move(level));
}

void IgnoreStack::Leave() { levels_.pop_back(); }

std::optional<IgnoredBy> IgnoreStack::FirstMatch(const std::vector<Source>& sources, bool isFolder) const {
  for (const Source& source : sources) {
    if (const IgnoreRule* rule = source.rules.LastMatch(std::string_view(candidate_).substr(source.base), isFolder))
      return IgnoredBy{&source.file, rule};
  }
  return std::nullopt;
}

std::optional<IgnoredBy> IgnoreStack::LeftOut(std::string_view name, bool isFolder) const {
  const Level& top = levels_.back();
  if (top.keepsAll || IsName(name, kGit)) return std::nullopt;
  candidate_.assign(top.relative).append(name);
  for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
    auto found = FirstMatch(level->sources, isFolder);
    if (!found && level->repository) found = FirstMatch(level->repositorySources, isFolder);
    if (!found && level->repository) found = FirstMatch(global_, isFolder);
    if (found) return found->rule->negated ? std::nullopt : found;
    if (level->startsProject) break;
  }
  return std::nullopt;
}

}  // namespace fernstow
