#pragma once
// Patterns that are plain text, looked up by that text: for each, the last rule of the file that
// holds it, and the last that holds it for files too (not only for folders).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ignore/IgnoreRules.h"

namespace fernstow {

class RankTable {
 public:
  explicit RankTable(IgnoreCase matching);

  // `rank` is the rule's place in the file, counted from 1; later rules come with higher ranks.
  void Add(std::string key, std::size_t rank, bool foldersOnly);
  // The rank of the last rule that holds `key` and matches a folder or a file; 0 when none does.
  std::size_t Find(std::string_view key, bool isFolder) const;

 private:
  // With IgnoreCase::Insensitive A to Z hash and compare as a to z, so no key is lowered to look it up.
  struct Hash {
    using is_transparent = void;
    bool fold;
    std::size_t operator()(std::string_view text) const;
  };
  struct Equal {
    using is_transparent = void;
    bool fold;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  struct Ranks {
    std::size_t any = 0;
    std::size_t files = 0;
  };
  std::unordered_map<std::string, Ranks, Hash, Equal> ranks_;
};

}  // namespace fernstow
