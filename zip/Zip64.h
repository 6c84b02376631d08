#pragma once
// The ZIP64 extended information extra field (id 0x0001): the 64-bit values of an entry's sizes
// and local header offset, for those whose 32-bit field holds all ones.
#include <cstdint>
#include <optional>

#include "Records.h"

namespace fernstow {

inline constexpr std::uint32_t kAllOnes32 = 0xFFFFFFFF;

struct WideValues {
  std::uint64_t uncompressed = 0, compressed = 0, offset = 0;
};

// The record's values, those whose field holds all ones taken from its ZIP64 field in the
// format's order; nullopt when that field is missing or too short for them.
std::optional<WideValues> ReadWide(const TCentralDirectoryFile& r);
// The sizes of a local header (its offset 0): those whose field holds all ones from its ZIP64
// field, which in a local header always holds both sizes; nullopt when that field falls short.
std::optional<WideValues> ReadLocalWide(const TLocalFile& local);
// Whether a local header has a ZIP64 field: then its data descriptor, if any, holds 64-bit sizes.
bool HasZip64Field(const TLocalFile& local);
// The same for a central record known to be whole, as every record of a directory read or written is.
WideValues Wide(const TCentralDirectoryFile& r);
// Whether any of the record's fields holds all ones, standing for a value in the ZIP64 field.
bool UsesZip64(const TCentralDirectoryFile& r);
// Sets the record's fields to `values`: those that reach 0xFFFFFFFF go into a ZIP64 field, which
// then needs version 45; without them the record has none. An extra field that would pass 65,535
// bytes is refused.
void SetWide(TCentralDirectoryFile& r, const WideValues& values);
// Whether `extra` has room for the ZIP64 field that SetWide would give `values`.
bool WideFits(const std::string& extra, const WideValues& values);

// Whether a local header for `length` bytes of input must make room for 64-bit sizes: when its
// compressed data may reach 0xFFFFFFFF bytes.
bool LocalNeedsZip64(std::uint64_t length);
// Gives the local header a ZIP64 field for both sizes, settled by SetLocalSizes.
void MakeLocalZip64(TLocalFile& local);
// The sizes into the local header: into its ZIP64 field when it has one. Sizes that reach
// 0xFFFFFFFF in a header made without room for them are refused, never cut to 32 bits.
void SetLocalSizes(TLocalFile& local, std::uint64_t uncompressed, std::uint64_t compressed);

}  // namespace fernstow
