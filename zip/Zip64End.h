#pragma once
// Where the central directory lies: from the end record, or past the classic limits from the
// ZIP64 end record that a locator just before the end record points to.
#include <cstdint>
#include <optional>
#include <string>

#include "Records.h"
#include "Stream.h"

namespace fernstow {

struct DirectoryPlace {
  std::uint64_t count = 0, size = 0, offset = 0;
  bool classic = false;  // from the end record, whose 16-bit count some writers let wrap
  // While reading: where the end records begin, which no record of the directory may run into.
  std::uint64_t limit = 0;
};

// The place the end record `end` at `endAt` gives, or the ZIP64 end record's when a locator
// precedes it; nullopt when the ZIP64 records cannot be trusted: a locator pointing outside the
// file or not at a ZIP64 end record, a directory running into the end records, or more entries
// than the directory's bytes can hold.
std::optional<DirectoryPlace> ReadDirectoryPlace(TStream& stream, std::uint64_t endAt, const TEndRecord& end);

// The ZIP64 end record and its locator for a directory at `place`, when it passes a classic
// limit; empty otherwise. They follow the directory.
std::string Zip64EndRecords(const DirectoryPlace& place);
// Sets the end record's fields for a directory at `place`, those that overflow to all ones.
void SetClassicEnd(TEndRecord& end, const DirectoryPlace& place);

}  // namespace fernstow
