#pragma once
// The rules of one ignore file in git's format (a .gitignore, a repository's info/exclude, the
// user's global excludes file, a .fernstowignore), compiled once so that a name is not tried
// against every pattern.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace fernstow {

// Insensitive: A to Z match a to z, as git matches with core.ignoreCase.
enum class IgnoreCase { Sensitive, Insensitive };

// A line of an ignore file that holds a pattern.
struct IgnoreRule {
  std::size_t line = 0;  // 1-based
  std::string pattern;   // as written, "!" and a trailing "/" included, trailing spaces that do not count left out
  bool negated = false;  // a "!" pattern: it takes back in what an earlier rule left out
};

class IgnoreRules {
 public:
  IgnoreRules(std::string_view text, IgnoreCase matching);
  ~IgnoreRules();
  IgnoreRules(IgnoreRules&&) noexcept;
  IgnoreRules& operator=(IgnoreRules&&) noexcept;

  // The last rule of the file that matches `path`: a path relative to the ignore file's folder,
  // its parts joined by '/', with no leading or trailing '/'; `isFolder` when it names a folder.
  // nullptr when no rule matches.
  const IgnoreRule* LastMatch(std::string_view path, bool isFolder) const;
  // Whether the file holds no pattern at all.
  bool Empty() const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace fernstow
