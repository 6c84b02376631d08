// The ZIP64 extended information field: only the values that reach 0xFFFFFFFF go into it, in the
// format's order, with their 32-bit fields all ones; and they are read back from it.
#include "zip/Zip64.h"

#include <gtest/gtest.h>

#include "support/Hex.h"
#include "zip/ZipError.h"

namespace fernstow {
namespace {

using test::Hex;

constexpr std::uint64_t kLimit = 0xFFFFFFFF;

TEST(Zip64, TheCentralRecordHoldsExactlyTheOverflowedValues) {
  struct Case {
    const char* what;
    WideValues values;
    std::uint32_t uncompressed, compressed, offset;
    std::uint16_t versionNeeded;
    const char* extra;
  } cases[] = {
      {"all below the limit", {kLimit - 1, 5, 7}, 0xFFFFFFFE, 5, 7, 20, ""},
      {"the offset reaches it", {1, 2, kLimit}, 1, 2, 0xFFFFFFFF, 45, "01 00 08 00 FF FF FF FF 00 00 00 00"},
      {"the uncompressed size passes it", {1ull << 32, 3, 4}, 0xFFFFFFFF, 3, 4, 45,
       "01 00 08 00 00 00 00 00 01 00 00 00"},
      {"all three, in their order", {1ull << 33, 1ull << 32, 1ull << 34}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 45,
       "01 00 18 00 00 00 00 00 02 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 04 00 00 00"},
  };
  for (const auto& c : cases) {
    TCentralDirectoryFile r;
    r.VersionNeeded = 20;
    SetWide(r, c.values);
    EXPECT_EQ(r.UncompressedSize, c.uncompressed) << c.what;
    EXPECT_EQ(r.CompressedSize, c.compressed) << c.what;
    EXPECT_EQ(r.LocalHeaderOffset, c.offset) << c.what;
    EXPECT_EQ(r.VersionNeeded, c.versionNeeded) << c.what;
    EXPECT_EQ(Hex(r.Extra), c.extra) << c.what;
    EXPECT_EQ(r.ExtraLength, r.Extra.size()) << c.what;
    const auto read = ReadWide(r);
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read->uncompressed, c.values.uncompressed) << c.what;
    EXPECT_EQ(read->compressed, c.values.compressed) << c.what;
    EXPECT_EQ(read->offset, c.values.offset) << c.what;
  }
}

TEST(Zip64, OtherExtraFieldsStayAndTheFieldGoesWhenNoLongerNeeded) {
  TCentralDirectoryFile r;
  r.Extra = std::string("\x55\x54\x01\x00\x07", 5);
  SetWide(r, {1, 2, 1ull << 32});
  EXPECT_EQ(Hex(r.Extra), "55 54 01 00 07 01 00 08 00 00 00 00 00 01 00 00 00");
  SetWide(r, {1, 2, 3});
  EXPECT_EQ(Hex(r.Extra), "55 54 01 00 07");
  EXPECT_EQ(r.ExtraLength, 5);
}

// A local header must get its room before its sizes are known: MakeLocalZip64 makes the field, and
// SetLocalSizes then fills it. The field is 16 bytes (0x10) and so ExtraLength is 4 + 16 = 20. For
// example, 5 << 30 is 0x140000000, written little-endian as "00 00 00 40 01 00 00 00", and it is
// followed by 1 << 32.
TEST(Zip64, ALocalHeaderMakesRoomForBothSizesWhenTheDataMayReachTheLimit) {
  EXPECT_FALSE(LocalNeedsZip64(1ull << 20));
  EXPECT_FALSE(LocalNeedsZip64(0xF0000000));
  EXPECT_TRUE(LocalNeedsZip64(kLimit - 1));
  EXPECT_TRUE(LocalNeedsZip64(5ull << 30));
  TLocalFile local;
  local.VersionNeeded = 20;
  MakeLocalZip64(local);
  SetLocalSizes(local, 5ull << 30, 1ull << 32);
  EXPECT_EQ(local.VersionNeeded, 45);
  EXPECT_EQ(local.UncompressedSize, 0xFFFFFFFF);
  EXPECT_EQ(local.CompressedSize, 0xFFFFFFFF);
  EXPECT_EQ(Hex(local.Extra), "01 00 10 00 00 00 00 40 01 00 00 00 00 00 00 00 01 00 00 00");
  EXPECT_EQ(local.ExtraLength, 20);
}

// A local header's ZIP64 field always holds both sizes, uncompressed first, whichever overflowed.
TEST(Zip64, ALocalHeaderIsReadWithBothSizesAtTheirPlaces) {
  // Both strings are ZIP64 fields. The first holds the uncompressed size 0x100000005 and then the
  // compressed size 0x200000007; the second is 8 bytes long and holds only the uncompressed size.
  const std::string both = "01 00 10 00 05 00 00 00 01 00 00 00 07 00 00 00 02 00 00 00";
  const std::string first = "01 00 08 00 05 00 00 00 01 00 00 00";
  using Sizes = std::pair<std::uint64_t, std::uint64_t>;  // uncompressed, compressed
  // A result of nullopt means a 32-bit field is all ones, but the ZIP64 field has no value at the
  // place for that size.
  struct Case {
    const char* what;
    std::uint32_t uncompressed, compressed;
    std::string extra;
    std::optional<Sizes> read;
  } cases[] = {
      {"no overflow", 10, 20, both, Sizes{10, 20}},
      {"both overflowed", 0xFFFFFFFF, 0xFFFFFFFF, both, Sizes{0x100000005, 0x200000007}},
      {"only the compressed size", 10, 0xFFFFFFFF, both, Sizes{10, 0x200000007}},
      {"only the uncompressed, a short field", 0xFFFFFFFF, 20, first, Sizes{0x100000005, 20}},
      {"the compressed size, a short field", 10, 0xFFFFFFFF, first, std::nullopt},
      {"no field", 0xFFFFFFFF, 20, "", std::nullopt},
  };
  for (const auto& c : cases) {
    TLocalFile local;
    // Only the sizes whose 32-bit fields are all ones are taken from the extra field, always from
    // their fixed places. "only the compressed size" therefore reads 10 directly, and 0x200000007
    // from the second 8 bytes.
    local.UncompressedSize = c.uncompressed, local.CompressedSize = c.compressed;
    local.Extra = test::Bytes(c.extra);
    const auto read = ReadLocalWide(local);
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.what;
    if (!read) continue;
    EXPECT_EQ(read->uncompressed, c.read->first) << c.what;
    EXPECT_EQ(read->compressed, c.read->second) << c.what;
  }
}

// Nothing is cut to fit: sizes past a header without room, an extra field past 16 bits.
TEST(Zip64, WhatCannotBeWrittenWholeIsRefused) {
  // Without MakeLocalZip64, a size at kLimit or past it has no place to go, so it throws rather
  // than being cut.
  TLocalFile local;
  EXPECT_THROW(SetLocalSizes(local, 1ull << 32, 5), EZipError);
  EXPECT_THROW(SetLocalSizes(local, 5, kLimit), EZipError);
  MakeLocalZip64(local);
  // This 8-byte field lacks a place for the compressed size, so even the small sizes 5 and 6 are
  // refused.
  local.Extra = test::Bytes("01 00 08 00 00 00 00 00 00 00 00 00");  // a field with room for one size
  EXPECT_THROW(SetLocalSizes(local, 5, 6), EZipError);
  TCentralDirectoryFile r;
  // The offset needs a 12-byte field: a 4-byte header and 8 bytes of value. With 0xFFFF - 12 bytes
  // already present, the total is exactly 0xFFFF, the most a 16-bit ExtraLength holds. One more
  // byte fails, unless no field is needed, as with {1, 2, 3}.
  r.Extra = std::string(0xFFFF - 12, 'x');
  EXPECT_TRUE(WideFits(r.Extra, {1, 2, 1ull << 32}));
  EXPECT_NO_THROW(SetWide(r, {1, 2, 1ull << 32}));
  r.Extra = std::string(0xFFFF - 11, 'x');
  EXPECT_FALSE(WideFits(r.Extra, {1, 2, 1ull << 32}));
  EXPECT_TRUE(WideFits(r.Extra, {1, 2, 3}));
  EXPECT_THROW(SetWide(r, {1, 2, 1ull << 32}), EZipError);
}

}  // namespace
}  // namespace fernstow
