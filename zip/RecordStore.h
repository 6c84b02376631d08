#pragma once
// The central records of a directory, their bytes one after another as they go into the archive,
// kept in blocks so that a directory of a million entries grows without copying what it holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Stream.h"

namespace fernstow {

// Where a record lies in the store.
struct RecordPlace {
  std::uint32_t block = 0, at = 0, size = 0;
};

class RecordStore {
 public:
  // Keeps a whole central record (fixed part, name, extra field, comment).
  RecordPlace Add(std::string_view record);
  // The record kept at `place`.
  std::string_view At(RecordPlace place) const;
  // Every record's bytes, in the order they were added.
  void WriteTo(TStream& stream) const;
  std::uint64_t Size() const { return size_; }

 private:
  std::vector<std::string> blocks_;
  std::uint64_t size_ = 0;
};

}  // namespace fernstow
