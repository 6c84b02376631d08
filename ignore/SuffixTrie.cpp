#include "SuffixTrie.h"

#include <algorithm>

namespace fernstow {

SuffixTrie::SuffixTrie(IgnoreCase matching) : fold_(matching == IgnoreCase::Insensitive), nodes_(1) {}

unsigned char SuffixTrie::Folded(char c) const {
  const auto byte = static_cast<unsigned char>(c);
  return fold_ && byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

std::uint32_t SuffixTrie::Child(std::uint32_t node, unsigned char byte) const {
  for (const auto& [key, child] : nodes_[node].children)
    if (key == byte) return child;
  return 0;
}

void SuffixTrie::Add(std::string_view suffix, std::size_t rank, bool foldersOnly) {
  std::uint32_t node = 0;
  for (auto c = suffix.rbegin(); c != suffix.rend(); ++c) {
    std::uint32_t child = Child(node, Folded(*c));
    if (child == 0) {
      child = static_cast<std::uint32_t>(nodes_.size());
      nodes_[node].children.emplace_back(Folded(*c), child);
      nodes_.emplace_back();
    }
    node = child;
  }
  nodes_[node].any = rank;
  if (!foldersOnly) nodes_[node].files = rank;
}

std::size_t SuffixTrie::Find(std::string_view name, bool isFolder) const {
  std::uint32_t node = 0;
  std::size_t best = isFolder ? nodes_[0].any : nodes_[0].files;
  for (auto c = name.rbegin(); c != name.rend(); ++c) {
    node = Child(node, Folded(*c));
    if (node == 0) break;
    best = std::max(best, isFolder ? nodes_[node].any : nodes_[node].files);
  }
  return best;
}

}  // namespace fernstow
