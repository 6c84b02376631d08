#include "GitRepository.h"

#include <algorithm>
#include <vector>

#include "platform/Environment.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "platform/SettingsLocation.h"
#include "platform/SystemError.h"
#include "text/PathText.h"

namespace fernstow {
namespace {

constexpr char kGitName[] = ".git";

std::string TrimmedLine(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  return TrimControls(text.substr(0, end));
}

// `path` without its "." parts and with each "folder/.." taken out; the root part stays.
std::string Tidied(const std::string& path) {
  std::size_t root = 0;
  if (IsFullPath(path)) root = platform::kHasDrives ? (path.starts_with("\\\\") ? 2 : 3) : 1;
  std::vector<std::string> parts;
  for (std::size_t at = root; at <= path.size();) {
    const std::size_t end = std::min(path.find(platform::kSeparator, at), path.size());
    const std::string part = path.substr(at, end - at);
    if (part == ".." && !parts.empty() && parts.back() != "..") parts.pop_back();
    else if (!part.empty() && part != ".") parts.push_back(part);
    at = end + 1;
  }
  std::string tidy = path.substr(0, root);
  for (const std::string& part : parts) tidy = tidy.size() > root ? JoinPath(tidy, part) : tidy + part;
  return tidy;
}

// A path as git writes it, '/' between its folders on every system, made full from the folder
// `from`; nullopt when it is relative and there is no such folder.
std::optional<std::string> FromGitPath(const std::string& from, std::string path) {
  std::replace(path.begin(), path.end(), '/', platform::kSeparator);
  if (IsFullPath(path)) return Tidied(path);
  if (from.empty()) return std::nullopt;
  return Tidied(JoinPath(from, path));
}

// The git folder a ".git" file points to ("gitdir: PATH"); the folder itself otherwise.
std::string GitFolderOf(const std::string& root) {
  const std::string dotGit = JoinPath(root, kGitName);
  if (platform::FolderExists(dotGit)) return dotGit;
  const auto text = ReadTextFile(dotGit);
  constexpr std::string_view kPrefix = "gitdir:";
  if (!text || !text->starts_with(kPrefix)) return dotGit;
  return FromGitPath(root, TrimmedLine(std::string_view(*text).substr(kPrefix.size()))).value_or(dotGit);
}

// The folder a worktree's git folder shares with its main repository ("commondir"); the git
// folder itself otherwise.
std::string CommonFolderOf(const std::string& gitFolder) {
  const auto common = ReadTextFile(JoinPath(gitFolder, "commondir"));
  return common ? FromGitPath(gitFolder, TrimmedLine(*common)).value_or(gitFolder) : gitFolder;
}

// A value of git's configuration up to an unquoted "#" or ";", without its quotes; quotes'
// escapes are not read.
std::string ConfigValue(std::string_view text) {
  std::string value;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == '#' || c == ';')) break;
    else value += c;
  }
  return TrimControls(value);
}

// The value of `core.excludesFile` in one git configuration file, when set there plainly: in a
// "[core]" section, a full path or one from "~/". A later value replaces an earlier one, and one
// that names no full path leaves none.
std::optional<std::string> ExcludesFileIn(const std::string& config, const std::string& home, std::optional<std::string> found) {
  const auto text = ReadTextFile(config);
  if (!text) return found;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  bool inCore = false;
  std::size_t at = text->starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (at < text->size()) {
    const std::size_t end = std::min(text->find('\n', at), text->size());
    std::string line = TrimControls(std::string_view(*text).substr(at, end - at));
    at = end + 1;
    // A section's header, and what may follow it on its line.
    if (const std::size_t close = line.find(']'); line.starts_with('[') && close != std::string::npos) {
      inCore = LowerAscii(line.substr(0, close + 1)) == "[core]";
      line = TrimControls(line.substr(close + 1));
    }
    const std::size_t equals = line.find('=');
    if (!inCore || equals == std::string::npos || LowerAscii(TrimControls(line.substr(0, equals))) != "excludesfile")
      continue;
    const std::string value = ConfigValue(std::string_view(line).substr(equals + 1));
    found = value.starts_with("~/") ? FromGitPath(home, value.substr(2)) : FromGitPath("", value);
  }
  return found;
}

// The home git reads its files from: HOME where it is set (git for Windows too), else the
// system's own.
std::optional<std::string> GitHome() {
  if (const auto home = platform::EnvironmentValue("HOME")) {
    if (const auto full = FromGitPath("", *home)) return full;
  }
  return platform::HomeFolder();
}

}  // namespace

bool HoldsRepository(const std::string& folder) {
  if (!platform::LookUp(JoinPath(folder, kGitName))) return false;
  const std::string gitFolder = GitFolderOf(folder);
  const std::string common = CommonFolderOf(gitFolder);
  return platform::KindOf(JoinPath(gitFolder, "HEAD")) == platform::EntryKind::File &&
         platform::FolderExists(JoinPath(common, "objects")) && platform::FolderExists(JoinPath(common, "refs"));
}

std::optional<std::string> RepositoryRootOf(const std::string& folder) {
  for (std::string at = WithoutTrailingSeparator(folder);;) {
    if (HoldsRepository(at)) return at;
    const std::string parent = WithoutTrailingSeparator(FolderPart(at));
    if (parent.empty() || parent.size() >= at.size()) return std::nullopt;
    at = parent;
  }
}

std::string InfoExcludeOf(const std::string& root) {
  return JoinPath(JoinPath(CommonFolderOf(GitFolderOf(root)), "info"), "exclude");
}

// git reads the configuration of $XDG_CONFIG_HOME/git (or ~/.config/git) before ~/.gitconfig.
std::optional<std::string> GlobalExcludesFile() {
  const auto home = GitHome();
  if (!home) return std::nullopt;
  const std::string xdg = platform::EnvironmentValue("XDG_CONFIG_HOME").value_or(JoinPath(*home, ".config"));
  const std::string gitConfig = JoinPath(xdg, "git");
  auto set = ExcludesFileIn(JoinPath(gitConfig, "config"), *home, std::nullopt);
  set = ExcludesFileIn(JoinPath(*home, ".gitconfig"), *home, set);
  return set ? set : JoinPath(gitConfig, "ignore");
}

bool IsSymbolicLink(const std::string& path) {
  try {
    platform::ReadLink(path);
    return true;
  } catch (const platform::SystemError&) {
    return false;  // no link, or nothing there
  }
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  try {
    return platform::ReadWholeFile(path);
  } catch (const platform::SystemError&) {
    return std::nullopt;  // unreadable: its rules cannot apply, and the file is reported as it is stored
  }
}

}  // namespace fernstow
