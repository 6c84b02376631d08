// Opening an archive: the end record searched backwards through the longest comment, the central
// directory read, the local headers checked, and the local-header scan where there is no end
// record. Each case is a small archive made here.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CraftedArchives.h"
#include "zip/Records.h"
#include "zip/ZipArc.h"

namespace fernstow {
namespace {

// `bytes` with a comment of `length` bytes behind the end record.
std::string WithComment(std::string bytes, std::uint16_t length) {
  Put16(bytes, EndOf(bytes) + 20, length);
  return bytes + std::string(length, 'c');
}

struct Opened {
  bool isZip;
  int entries;
  bool bad;
  friend bool operator==(const Opened&, const Opened&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Opened& o) {
    return out << "{archive " << o.isZip << ", " << o.entries << " entries, bad " << o.bad << "}";
  }
};

Opened Open(const std::string& bytes) {
  TZipArc arc;
  arc.LoadFromStream(std::make_unique<TMemoryStream>(bytes));
  return {arc.IsZipFile(), arc.Entries().Count(), arc.HasBadEntries()};
}

TEST(OpenArchive, EdgeCases) {
  const std::string two = Archive(2);
  ASSERT_GE(Archive(16).size(), 1024u);
  ASSERT_LT(two.size() + 300, 1024u);
  struct Case {
    const char* what;
    std::function<std::string()> make;
    Opened expected;
  } cases[] = {
      {"only the 22-byte end record", [] { return Archive(0); }, {true, 0, false}},
      {"21 bytes: no end record, no local header", [] { return Archive(0).substr(1); }, {false, 0, false}},
      {"two entries", [&] { return two; }, {true, 2, false}},
      {"sixteen entries, more than 1,024 bytes", [] { return Archive(16); }, {true, 16, false}},
      // The end record lies beyond the first window of 256 positions, inside the window of 1,024.
      {"a 300-byte comment in an archive of 1,024 bytes or more", [] { return WithComment(Archive(16), 300); },
       {true, 16, false}},
      // However short the archive, the end record is searched through the longest comment.
      {"a 300-byte comment in a short archive", [&] { return WithComment(two, 300); }, {true, 2, false}},
      {"a 2,000-byte comment in a short archive", [&] { return WithComment(two, 2000); }, {true, 2, false}},
      {"the longest comment", [&] { return WithComment(two, 65535); }, {true, 2, false}},
      {"bytes behind the comment", [&] { return WithComment(two, 300) + "more"; }, {true, 2, false}},
      // A signature in the comment whose comment would not reach the file's end is passed over.
      {"an end record's signature in the comment", [&] {
         std::string bytes = WithComment(two, 300);
         return bytes.replace(bytes.size() - 100, 4, "PK\x05\x06");
       }, {true, 2, false}},
      // A directory whose records run into the end record, or miss the size it gives: what was
      // read before the damage is there, and the archive is damaged.
      {"a directory size past the file's end", [&] {
         std::string bytes = two;
         Put32(bytes, EndOf(bytes) + 12, 0xFFFFFFF0);
         return bytes;
       }, {true, 2, true}},
      {"a directory size one short", [&] {
         std::string bytes = two;
         Put32(bytes, EndOf(bytes) + 12, ReadU32(bytes, EndOf(bytes) + 12) - 1);
         return bytes;
       }, {true, 2, true}},
      {"the last name running into the end record", [&] {
         std::string bytes = two;
         Put16(bytes, bytes.rfind("PK\x01\x02") + 28, 3);
         return bytes;
       }, {true, 1, true}},
      {"a count of 3 with 2 records", [&] {
         std::string bytes = two;
         Put16(bytes, EndOf(bytes) + 8, 3);
         return bytes;
       }, {false, 0, false}},
      {"a central record dated 0", [&] {
         std::string bytes = two;
         Put16(bytes, bytes.find("PK\x01\x02") + 14, 0);
         return bytes;
       }, {false, 0, false}},
      {"a central record without its signature", [&] {
         std::string bytes = two;
         bytes[bytes.rfind("PK\x01\x02") + 3] = 'X';
         return bytes;
       }, {false, 0, false}},
      // With no end record the scan stops where the file ends inside a record; nothing is made up.
      {"cut inside the second local header", [&] { return two.substr(0, two.find("PK\x03\x04", 4) + 20); },
       {true, 1, true}},
      {"cut inside the first entry's data", [&] { return two.substr(0, 35); }, {false, 0, false}},
      {"a directory naming an offset without a local header", [&] {
         std::string bytes = two;
         bytes[bytes.rfind("PK\x03\x04")] = 'X';
         return bytes;
       }, {true, 2, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(Open(c.make()), c.expected) << c.what;
}

// `bytes`, an archive past 65,535 entries, as a writer without ZIP64 leaves it: no ZIP64 end
// records, and the classic count `count`, which wrapped at 65,536.
std::string WithClassicCount(std::string bytes, std::uint16_t count) {
  const std::size_t end = EndOf(bytes), zip64 = end - kZip64EndSize - kZip64LocatorSize;
  const TZip64EndRecord z = Zip64EndFromBytes(std::string_view(bytes).substr(zip64, kZip64EndSize));
  bytes.erase(zip64, end - zip64);
  Put16(bytes, zip64 + 8, count), Put16(bytes, zip64 + 10, count);
  Put32(bytes, zip64 + 12, static_cast<std::uint32_t>(z.DirectorySize));
  Put32(bytes, zip64 + 16, static_cast<std::uint32_t>(z.DirectoryOffset));
  return bytes;
}

TEST(OpenArchive, ClassicCountWrappedPastTheLimit) {
  const std::string many = Archive(65537, 1);
  struct Case {
    const char* what;
    std::uint16_t count;
    Opened expected;
  } cases[] = {
      {"65,537 entries counted as 1: every record the directory holds", 1, {true, 65537, false}},
      {"counted as 2: the records run out before a further 65,536", 2, {false, 0, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(Open(WithClassicCount(many, c.count)), c.expected) << c.what;
}

// ZIP64 archives as other writers make them, and hostile ones: each refused one is refused
// before anything is allocated for its counts.
TEST(OpenArchive, Zip64Records) {
  const std::string two = Archive(2);
  const std::uint64_t huge = 1ull << 63;
  struct Case {
    const char* what;
    std::function<std::string()> make;
    Opened expected;
  } cases[] = {
      {"two entries behind ZIP64 end records", [&] { return AsZip64(two); }, {true, 2, false}},
      {"a local header offset in the ZIP64 field", [] { return WithZip64Field(42, 0); }, {true, 1, false}},
      {"a compressed size in the ZIP64 field", [] { return WithZip64Field(20, 10); }, {true, 1, false}},
      {"a locator pointing past the file", [&] { return AsZip64(two, [](auto&, auto& l) { l.EndOffset = 1ull << 40; }); },
       {false, 0, false}},
      {"a locator pointing at no ZIP64 end record", [&] { return AsZip64(two, [](auto&, auto& l) { l.EndOffset = 0; }); },
       {false, 0, false}},
      {"a count of 2^63", [&] { return AsZip64(two, [&](auto& z, auto&) { z.EntriesOnDisk = huge; }); },
       {false, 0, false}},
      {"more entries than the directory's bytes hold",
       [&] { return AsZip64(two, [](auto& z, auto&) { z.EntriesOnDisk = z.DirectorySize / 46 + 1; }); },
       {false, 0, false}},
      {"a directory running into the end records",
       [&] { return AsZip64(two, [](auto& z, auto&) { z.DirectorySize += 1; }); }, {false, 0, false}},
      {"a directory offset of 2^63", [&] { return AsZip64(two, [&](auto& z, auto&) { z.DirectoryOffset = huge; }); },
       {false, 0, false}},
      {"a local header offset past the end", [] { return WithZip64Field(42, 1ull << 40); }, {false, 0, false}},
      {"a compressed size past the end", [] { return WithZip64Field(20, huge); }, {false, 0, false}},
      {"no directory, a local header with its sizes in a ZIP64 field", [] {
         std::string bytes = Archive(1);
         bytes.resize(bytes.find("PK\x01\x02"));
         std::string sizes = std::string("\x01\0\x10\0", 4);
         for (const std::uint64_t size : {ReadU32(bytes, 22), ReadU32(bytes, 18)})  // as they were
           for (int i = 0; i < 8; ++i) sizes += static_cast<char>(size >> (8 * i) & 0xFF);
         Put32(bytes, 18, 0xFFFFFFFF), Put32(bytes, 22, 0xFFFFFFFF), Put16(bytes, 28, 20);
         return bytes.insert(kLocalFixedSize + 2, sizes);  // behind the name "e0"
       }, {true, 1, true}},
      {"a ZIP64 field too short for the value", [] {
         std::string bytes = WithZip64Field(42, 0);
         Put32(bytes, bytes.find("PK\x01\x02") + 20, 0xFFFFFFFF);  // the size wants a second value
         return bytes;
       }, {false, 0, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(Open(c.make()), c.expected) << c.what;
}

TEST(OpenArchive, ReportsEachEntryWhileReadingAndWhileChecking) {
  TZipArc arc;
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  arc.OnZipOpen = [&](TZipArc&, std::int64_t current, std::int64_t total) { calls.emplace_back(current, total); };
  arc.LoadFromStream(std::make_unique<TMemoryStream>(Archive(2)));
  EXPECT_EQ(calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 2}, {1, 2}, {0, 2}, {1, 2}}));
}

}  // namespace
}  // namespace fernstow
