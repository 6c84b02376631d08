#pragma once
// Where git keeps what decides which files of a project it ignores, found as git finds it.
#include <optional>
#include <string>

namespace fernstow {

// The root of the repository that holds `folder`: the nearest folder at or above it that holds
// ".git", a folder or a file (as in worktrees and submodules); nullopt outside every repository.
std::optional<std::string> RepositoryRootOf(const std::string& folder);
// The repository's own excludes file (info/exclude in its git folder, which a ".git" file points
// to, and a worktree shares with its main repository), for a folder that holds ".git".
std::string InfoExcludeOf(const std::string& root);
// The user's global excludes file: core.excludesFile of the user's git configuration where it
// is set plainly, otherwise git's default place; nullopt when the system names no home.
std::optional<std::string> GlobalExcludesFile();
// A small text file whole; nullopt when it is not there or cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace fernstow
