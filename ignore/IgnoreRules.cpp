#include "IgnoreRules.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Glob.h"
#include "RankTable.h"

namespace fernstow {
namespace {

// Trailing spaces do not count unless a "\" takes the last of them as written.
std::string_view WithoutTrailingSpaces(std::string_view line) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size())
      end = ++i + 1;
    else if (line[i] != ' ')
      end = i + 1;
  }
  return line.substr(0, end);
}

}  // namespace

// Plain names, paths and "*SUFFIX" patterns are looked up; only the other patterns, the globs, are
// run, and only those written after the best rule the lookups found.
struct IgnoreRules::Compiled {
  struct Pattern {
    std::size_t rank;
    bool foldersOnly;
    bool wholePath;
    Glob glob;
  };

  explicit Compiled(IgnoreCase matching) : matching(matching), names(matching), paths(matching) {}

  void AddLine(std::size_t line, std::string_view text) {
    // A file saved with Windows line ends: git drops the carriage return before the spaces.
    if (text.ends_with('\r')) text.remove_suffix(1);
    const std::string_view pattern = WithoutTrailingSpaces(text);
    if (pattern.empty() || pattern.starts_with('#')) return;
    rules.push_back(IgnoreRule{line, std::string(pattern), pattern.starts_with('!')});
    std::string_view body = pattern.substr(rules.back().negated);
    const bool foldersOnly = body.ends_with('/');
    if (foldersOnly) body.remove_suffix(1);
    // A "/" at the start or in the middle ties the pattern to the file's folder.
    const bool wholePath = body.find('/') != std::string_view::npos;
    if (body.starts_with('/')) body.remove_prefix(1);
    auto glob = Glob::Compile(body, matching);
    if (body.empty() || !glob) return;  // a rule that matches nothing
    AddPattern(Pattern{rules.size(), foldersOnly, wholePath, std::move(*glob)});
  }

  void AddPattern(Pattern pattern) {
    const auto literal = pattern.glob.Literal();
    if (literal) {
      (pattern.wholePath ? paths : names).Add(*literal, pattern.rank, pattern.foldersOnly);
      return;
    }
    const auto suffix = pattern.wholePath ? std::nullopt : pattern.glob.StarSuffix();
    if (suffix) {
      SuffixTable(suffix->size()).Add(*suffix, pattern.rank, pattern.foldersOnly);
      return;
    }
    globs.push_back(std::move(pattern));
  }

  RankTable& SuffixTable(std::size_t length) {
    const auto found = std::find_if(suffixes.begin(), suffixes.end(), [&](const auto& s) { return s.first == length; });
    if (found != suffixes.end()) return found->second;
    return suffixes.emplace_back(length, RankTable(matching)).second;
  }

  std::size_t BestLookedUp(std::string_view path, std::string_view name, bool isFolder) const {
    std::size_t best = std::max(names.Find(name, isFolder), paths.Find(path, isFolder));
    for (const auto& [length, table] : suffixes)
      if (name.size() >= length) best = std::max(best, table.Find(name.substr(name.size() - length), isFolder));
    return best;
  }

  IgnoreCase matching;
  std::vector<IgnoreRule> rules;
  RankTable names;  // patterns without a "/" or a wildcard
  RankTable paths;  // patterns with a "/" and without a wildcard
  std::vector<std::pair<std::size_t, RankTable>> suffixes;  // "*SUFFIX" patterns, one table per length
  std::vector<Pattern> globs;                               // the rest, in the file's order
};

IgnoreRules::IgnoreRules(std::string_view text, IgnoreCase matching)
    : compiled_(std::make_unique<Compiled>(matching)) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // git reads past a byte order mark
  for (std::size_t line = 1; !text.empty(); ++line) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    compiled_->AddLine(line, text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

IgnoreRules::~IgnoreRules() = default;
IgnoreRules::IgnoreRules(IgnoreRules&&) noexcept = default;
IgnoreRules& IgnoreRules::operator=(IgnoreRules&&) noexcept = default;

const IgnoreRule* IgnoreRules::LastMatch(std::string_view path, bool isFolder) const {
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const std::size_t best = compiled_->BestLookedUp(path, name, isFolder);
  const auto& globs = compiled_->globs;
  for (auto pattern = globs.rbegin(); pattern != globs.rend() && pattern->rank > best; ++pattern) {
    if (pattern->foldersOnly && !isFolder) continue;
    if (pattern->glob.Matches(pattern->wholePath ? path : name)) return &compiled_->rules[pattern->rank - 1];
  }
  return best ? &compiled_->rules[best - 1] : nullptr;
}

bool IgnoreRules::Empty() const { return compiled_->rules.empty(); }

}  // namespace fernstow
