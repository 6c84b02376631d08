#pragma once
// "*SUFFIX" patterns, found by walking a name back from its end: a lookup costs the length of the
// longest suffix it meets, however many suffixes of however many lengths the file holds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "ignore/IgnoreRules.h"

namespace fernstow {

class SuffixTrie {
 public:
  explicit SuffixTrie(IgnoreCase matching);

  // `rank` is the rule's place in the file, counted from 1; later rules come with higher ranks.
  void Add(std::string_view suffix, std::size_t rank, bool foldersOnly);
  // The rank of the last rule whose suffix ends `name` and that matches a folder or a file; 0 when none does.
  std::size_t Find(std::string_view name, bool isFolder) const;

 private:
  struct Node {
    std::vector<std::pair<unsigned char, std::uint32_t>> children;  // by the byte before
    std::size_t any = 0;                                            // the last rule that ends here
    std::size_t files = 0;                                          // the last that ends here and matches files too
  };

  unsigned char Folded(char c) const;
  std::uint32_t Child(std::uint32_t node, unsigned char byte) const;  // 0 when there is none

  bool fold_;
  std::vector<Node> nodes_;
};

}  // namespace fernstow
