#include "IgnoreRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "Glob.h"
#include "RankTable.h"
#include "SuffixTrie.h"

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
// run, and only those written after the best rule the lookups found that can end with the path's
// last byte or begin with its first.
struct IgnoreRules::Compiled {
  struct Pattern {
    std::size_t rank;
    bool foldersOnly;
    bool wholePath;
    Glob glob;
  };

  // For each byte, the globs (their places in `globs`) that can end or begin with it.
  using ByByte = std::array<std::vector<std::uint32_t>, 256>;

  explicit Compiled(IgnoreCase matching) : matching(matching), names(matching), paths(matching), suffixes(matching) {}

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
      suffixes.Add(*suffix, pattern.rank, pattern.foldersOnly);
      return;
    }
    globs.push_back(std::move(pattern));
  }

  // Called once every line is in. A glob is filed by the bytes its text can end with, else by
  // those it can begin with, else with those tried on every path. Only a few bytes file it: one
  // that could end or begin with most bytes would stand in most lists, and a file of many such
  // globs would take memory many times its size.
  void SortGlobs() {
    constexpr int kMostBytesFiled = 2;  // a letter in both cases
    const auto few = [](const std::optional<std::array<std::uint64_t, 4>>& bytes) {
      if (!bytes) return false;
      int count = 0;
      for (const std::uint64_t word : *bytes) count += std::popcount(word);
      return count <= kMostBytesFiled;
    };
    for (std::uint32_t i = 0; i < globs.size(); ++i) {
      const Glob& glob = globs[i].glob;
      const auto last = glob.LastBytes();
      const auto first = glob.FirstBytes();
      if (few(last)) {
        File(*last, globsEndingWith, i);
      } else if (few(first)) {
        File(*first, globs[i].wholePath ? pathGlobsStartingWith : nameGlobsStartingWith, i);
      } else {
        otherGlobs.push_back(i);
      }
    }
  }

  static void File(const std::array<std::uint64_t, 4>& bytes, ByByte& lists, std::uint32_t glob) {
    for (unsigned byte = 0; byte < 256; ++byte)
      if ((bytes[byte >> 6] >> (byte & 63)) & 1) lists[byte].push_back(glob);
  }

  // The lists of the globs that may match, each in the file's order.
  std::array<std::span<const std::uint32_t>, 4> Candidates(std::string_view path, std::string_view name) const {
    const auto at = [](const ByByte& lists, char c) { return std::span(lists[static_cast<unsigned char>(c)]); };
    return {at(globsEndingWith, path.back()), at(nameGlobsStartingWith, name.front()),
            at(pathGlobsStartingWith, path.front()), std::span(otherGlobs)};
  }

  std::size_t BestLookedUp(std::string_view path, std::string_view name, bool isFolder) const {
    return std::max({names.Find(name, isFolder), paths.Find(path, isFolder), suffixes.Find(name, isFolder)});
  }

  IgnoreCase matching;
  std::vector<IgnoreRule> rules;
  RankTable names;                        // patterns without a "/" or a wildcard
  RankTable paths;                        // patterns with a "/" and without a wildcard
  SuffixTrie suffixes;                    // "*SUFFIX" patterns
  std::vector<Pattern> globs;             // the rest, in the file's order
  ByByte globsEndingWith;                 // the globs that end with no star
  ByByte nameGlobsStartingWith;           // the others that begin with no star,
  ByByte pathGlobsStartingWith;           // matched against a name or a path
  std::vector<std::uint32_t> otherGlobs;  // with a star at either end
};

IgnoreRules::IgnoreRules(std::string_view text, IgnoreCase matching) : compiled_(std::make_unique<Compiled>(matching)) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // git reads past a byte order mark
  for (std::size_t line = 1; !text.empty(); ++line) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    compiled_->AddLine(line, text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  compiled_->SortGlobs();
}

IgnoreRules::~IgnoreRules() = default;
IgnoreRules::IgnoreRules(IgnoreRules&&) noexcept = default;
IgnoreRules& IgnoreRules::operator=(IgnoreRules&&) noexcept = default;

const IgnoreRule* IgnoreRules::LastMatch(std::string_view path, bool isFolder) const {
  if (path.empty()) return nullptr;
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const std::size_t best = compiled_->BestLookedUp(path, name, isFolder);
  auto lists = compiled_->Candidates(path, name);
  for (;;) {
    std::span<const std::uint32_t>* latest = nullptr;
    for (auto& list : lists)
      if (!list.empty() && (!latest || list.back() > latest->back())) latest = &list;
    if (!latest) break;
    const Compiled::Pattern& pattern = compiled_->globs[latest->back()];
    *latest = latest->first(latest->size() - 1);
    if (pattern.rank <= best) break;
    if (pattern.foldersOnly && !isFolder) continue;
    if (pattern.glob.Matches(pattern.wholePath ? path : name)) return &compiled_->rules[pattern.rank - 1];
  }
  return best ? &compiled_->rules[best - 1] : nullptr;
}

bool IgnoreRules::Empty() const { return compiled_->rules.empty(); }

}  // namespace fernstow
