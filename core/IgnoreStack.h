#pragma once
// The ignore files in force while a walk goes down a project: a folder's .fernstowignore and,
// with git's rules, its .gitignore, those of the folders above it up to the project's root, the
// repository's info/exclude and the user's global excludes file.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ignore/IgnoreRules.h"
#include "platform/FileSystem.h"

namespace fernstow {

// The ignore files and the repository a folder holds, as far as they decide.
struct FolderHolds {
  bool gitignore = false, fernstowignore = false, git = false;
  // From the folder's listing.
  static FolderHolds In(const std::string& folder, const std::vector<platform::DirEntry>& entries);
  // By looking the names up.
  static FolderHolds Probe(const std::string& folder);
};

// The rule that leaves an entry out, and the file it comes from.
struct IgnoredBy {
  const std::string* file;
  const IgnoreRule* rule;
  // "PATH:LINE:PATTERN", as git check-ignore -v tells it.
  std::string Describe() const;
};

class IgnoreStack {
 public:
  // The rules for a walk of `selected`. With `gitRules` the project's root is the root of the
  // repository that holds `selected`, and every folder from there down to the one above
  // `selected` is entered here; otherwise, and outside every repository, it is `selected`.
  IgnoreStack(const std::string& selected, bool gitRules);
  ~IgnoreStack();

  // Goes down into `folder`: the project's root first, then each a subfolder of the last.
  void Enter(const std::string& folder, const FolderHolds& holds);
  void Leave();
  // The rule that leaves out `name`, an entry of the folder entered last, or nullopt when it
  // stays. ".git" and all within it always stay: it is the project's history.
  std::optional<IgnoredBy> LeftOut(std::string_view name, bool isFolder) const;

 private:
  struct Source;
  struct Level;
  static void ReadInto(std::vector<Source>& to, const std::string& file, std::size_t base);
  std::optional<IgnoredBy> FirstMatch(const std::vector<Source>& sources, bool isFolder) const;

  bool gitRules_;
  std::vector<Source> global_;  // the user's global excludes file, read at the first repository
  bool globalRead_ = false;
  std::vector<Level> levels_;
  mutable std::string candidate_;  // the entry's path from its repository's root, reused
};

}  // namespace fernstow
