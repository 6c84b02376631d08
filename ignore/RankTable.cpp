#include "RankTable.h"

#include <algorithm>
#include <cstdint>

namespace fernstow {
namespace {

unsigned char Folded(char c, bool fold) {
  const auto byte = static_cast<unsigned char>(c);
  return fold && byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

}  // namespace

RankTable::RankTable(IgnoreCase matching)
    : ranks_(0, Hash{matching == IgnoreCase::Insensitive}, Equal{matching == IgnoreCase::Insensitive}) {}

std::size_t RankTable::Hash::operator()(std::string_view text) const {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : text) hash = (hash ^ Folded(c, fold)) * 1099511628211ull;
  return static_cast<std::size_t>(hash);
}

bool RankTable::Equal::operator()(std::string_view a, std::string_view b) const {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [this](char x, char y) { return Folded(x, fold) == Folded(y, fold); });
}

void RankTable::Add(std::string key, std::size_t rank, bool foldersOnly) {
  Ranks& ranks = ranks_[std::move(key)];
  ranks.any = rank;
  if (!foldersOnly) ranks.files = rank;
}

std::size_t RankTable::Find(std::string_view key, bool isFolder) const {
  const auto found = ranks_.find(key);
  if (found == ranks_.end()) return 0;
  return isFolder ? found->second.any : found->second.files;
}

}  // namespace fernstow
