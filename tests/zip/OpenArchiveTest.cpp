// Opening an archive: the end record searched backwards in widening windows, the central
// directory read, the local headers checked, and the local-header scan where there is no end
// record. Each case is a small archive made here.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "zip/ZipArc.h"

namespace fernstow {
namespace {

// An archive of `count` entries of `size` bytes each, made in memory.
std::string Archive(int count, std::size_t size = 10) {
  TZipArc arc;
  auto stream = std::make_unique<TMemoryStream>();
  arc.CreateZip(*stream);
  arc.LoadFromStream(std::move(stream));
  arc.StoreFolders = false;
  for (int i = 0; i < count; ++i) {
    TMemoryStream data(std::string(size, static_cast<char>('a' + i)));
    arc.Entries().AddStream("e" + std::to_string(i), 0x20, data, {2020, 1, 2, 3, 4, 6});
  }
  auto out = std::make_unique<TMemoryStream>();
  arc.Rebuild(*out);
  return out->Bytes();
}

std::size_t EndOf(const std::string& bytes) { return bytes.rfind("PK\x05\x06"); }

void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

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
      // The 1,024 window is larger than the stream: the end record is not found, the scan runs.
      {"a 300-byte comment in a short archive", [&] { return WithComment(two, 300); }, {true, 2, true}},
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

TEST(OpenArchive, ReportsEachEntryWhileReadingAndWhileChecking) {
  TZipArc arc;
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  arc.OnZipOpen = [&](TZipArc&, std::int64_t current, std::int64_t total) { calls.emplace_back(current, total); };
  arc.LoadFromStream(std::make_unique<TMemoryStream>(Archive(2)));
  EXPECT_EQ(calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 2}, {1, 2}, {0, 2}, {1, 2}}));
}

}  // namespace
}  // namespace fernstow
