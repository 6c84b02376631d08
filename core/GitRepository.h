#pragma once
// Where git keeps what decides which files of a project it ignores, found as git finds it.
#include <optional>
#include <string>

namespace fernstow {

// Whether `folder` is a repository's root: its ".git" is a git folder, or a file (as in worktrees
// and submodules) that leads to one. A ".git" that is neither makes no repository, as for git.
bool HoldsRepository(const std::string& folder);
// The root of the repository that holds `folder`: the nearest folder at or above it that holds
// one; nullopt outside every repository.
std::optional<std::string> RepositoryRootOf(const std::string& folder);
// The repository's own excludes file (info/exclude in its git folder, which a ".git" file points
// to, and a worktree shares with its main repository), for a folder that holds ".git".
std::string InfoExcludeOf(const std::string& root);
// The user's global excludes file: core.excludesFile of the user's git configuration where it
// is set plainly, otherwise git's default place; nullopt when the system names no home.
std::optional<std::string> GlobalExcludesFile();
// Whether `path` is itself a symbolic link: git reads no ignore file of the work tree through one.
bool IsSymbolicLink(const std::string& path);
// A small text file whole; nullopt when it is not there or cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace fernstow
