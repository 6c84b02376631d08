#include "RecordStore.h"

#include <algorithm>

namespace fernstow {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;  // a record longer than this has a block of its own

}  // namespace

RecordPlace RecordStore::Add(std::string_view record) {
  if (blocks_.empty() || blocks_.back().size() + record.size() > blocks_.back().capacity()) {
    blocks_.emplace_back().reserve(std::max(kBlockSize, record.size()));
  }
  std::string& block = blocks_.back();
  const RecordPlace place{static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(block.size()),
                          static_cast<std::uint32_t>(record.size())};
  block.append(record);
  size_ += record.size();
  return place;
}

std::string_view RecordStore::At(RecordPlace place) const {
  return std::string_view(blocks_[place.block]).substr(place.at, place.size);
}

void RecordStore::WriteTo(TStream& stream) const {
  for (const std::string& block : blocks_) stream.Write(block);
}

}  // namespace fernstow
