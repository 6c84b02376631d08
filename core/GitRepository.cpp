#include "GitRepository.h"

#include <algorithm>
#include <filesystem>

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

// A path as git writes it, '/' between its folders on every system: from the folder `from` unless
// it is full, with every "." and "folder/.." taken out.
std::string FromGitPath(const std::string& from, std::string path) {
  std::replace(path.begin(), path.end(), '/', platform::kSeparator);
  if (!IsFullPath(path)) path = JoinPath(from, path);
  const std::u8string tidy = std::filesystem::path(std::u8string(path.begin(), path.end())).lexically_normal().u8string();
  return std::string(tidy.begin(), tidy.end());
}

// The git folder a ".git" file points to ("gitdir: PATH"); the folder itself otherwise.
std::string GitFolderOf(const std::string& root) {
  const std::string dotGit = JoinPath(root, kGitName);
  if (platform::FolderExists(dotGit)) return dotGit;
  const auto text = ReadTextFile(dotGit);
  constexpr std::string_view kPrefix = "gitdir:";
  if (!text || !text->starts_with(kPrefix)) return dotGit;
  return FromGitPath(root, TrimmedLine(std::string_view(*text).substr(kPrefix.size())));
}

// The value of `core.excludesFile` in one git configuration file, when set there plainly: in a
// "[core]" section, a full path or one from "~/", without quotes' escapes.
std::optional<std::string> ExcludesFileIn(const std::string& config, const std::string& home) {
  const auto text = ReadTextFile(config);
  if (!text) return std::nullopt;
  std::optional<std::string> found;
  bool inCore = false;
  std::size_t at = 0;
  while (at < text->size()) {
    const std::size_t end = std::min(text->find('\n', at), text->size());
    const std::string line = TrimControls(std::string_view(*text).substr(at, end - at));
    at = end + 1;
    if (line.starts_with('[')) {
      inCore = LowerAscii(line) == "[core]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inCore || equals == std::string::npos || LowerAscii(TrimControls(line.substr(0, equals))) != "excludesfile")
      continue;
    std::string value = TrimControls(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.starts_with("~/")) found = FromGitPath(home, value.substr(2));
    else if (const std::string full = FromGitPath("", value); IsFullPath(full)) found = full;
  }
  return found;
}

}  // namespace

std::optional<std::string> RepositoryRootOf(const std::string& folder) {
  for (std::string at = WithoutTrailingSeparator(folder);;) {
    if (platform::LookUp(JoinPath(at, kGitName))) return at;
    const std::string parent = WithoutTrailingSeparator(FolderPart(at));
    if (parent.empty() || parent.size() >= at.size()) return std::nullopt;
    at = parent;
  }
}

std::string InfoExcludeOf(const std::string& root) {
  const std::string gitFolder = GitFolderOf(root);
  // A worktree's git folder names the main repository's, whose info/exclude it shares.
  const auto common = ReadTextFile(JoinPath(gitFolder, "commondir"));
  const std::string shared = common ? FromGitPath(gitFolder, TrimmedLine(*common)) : gitFolder;
  return JoinPath(JoinPath(shared, "info"), "exclude");
}

// git reads the configuration of $XDG_CONFIG_HOME/git (or ~/.config/git) before ~/.gitconfig,
// and the last value set wins.
std::optional<std::string> GlobalExcludesFile() {
  const auto home = platform::HomeFolder();
  if (!home) return std::nullopt;
  const std::string xdg = platform::EnvironmentValue("XDG_CONFIG_HOME").value_or(JoinPath(*home, ".config"));
  const std::string gitConfig = JoinPath(xdg, "git");
  auto set = ExcludesFileIn(JoinPath(*home, ".gitconfig"), *home);
  if (!set) set = ExcludesFileIn(JoinPath(gitConfig, "config"), *home);
  return set ? set : JoinPath(gitConfig, "ignore");
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  try {
    auto file = platform::OpenToRead(path);
    if (!file) return std::nullopt;
    std::string text(file->Size(), '\0');
    text.resize(file->Read(text.data(), text.size()));
    return text;
  } catch (const platform::SystemError&) {
    return std::nullopt;  // unreadable: its rules cannot apply, and the file is reported as it is stored
  }
}

}  // namespace fernstow
