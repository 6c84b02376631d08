// Archives that other writers make in ways this component never does, read and added to: local
// records sized by their own headers, entries found behind their data descriptors, and nothing
// written where part of a file could not be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/ArchiveCheck.h"
#include "support/Hex.h"
#include "support/TempFolder.h"
#include "zip/ZipArc.h"

namespace fernstow {
namespace {

using test::ReadFile;
using test::TempFolder;

// A crafted archive copied to `folder`, to be written to there.
std::string Copy(const TempFolder& folder, const std::string& name) {
  return folder.Write(name, ReadFile(std::string(FERNSTOW_CRAFTED) + name));
}

void AddText(TZipArc& arc, const std::string& name, const std::string& text) {
  TMemoryStream data(text);
  arc.Entries().AddStream(name, 0x20, data, {2021, 1, 2, 3, 4, 6});
}

// The local time stamps make a.txt's local record longer than its central record says. Moving
// the later records over it by the central size would lose the entry behind it.
TEST(ForeignArchive, ReplacingAnEntryWhoseLocalExtraFieldIsLongerKeepsTheOthers) {
  TempFolder folder;
  const std::string path = Copy(folder, "local_extra_longer.zip");
  const auto before = test::EntryData(ReadFile(path));
  ASSERT_EQ(before.size(), 3u);
  TZipArc arc;
  arc.Open(path);
  ASSERT_NE(arc.Entries()[0].LocalRecord.ExtraLength, arc.Entries()[0].CentralRecord.ExtraLength);
  AddText(arc, "a.txt", "replaced");
  arc.Entries().Remove(arc.Entries().IndexOf("b.txt"));
  arc.Close();
  const auto after = test::EntryData(ReadFile(path));
  EXPECT_EQ(after, (std::map<std::string, std::string>{{"a.txt", "replaced"}, {"c.txt", before.at("c.txt")}}));
}

TEST(ForeignArchive, TheScanFindsEntriesBehindTheirDataDescriptorsAndAddsAfterThem) {
  TempFolder folder;
  const std::string path = Copy(folder, "descriptors_no_end.zip");
  TZipArc arc;
  arc.Open(path);
  ASSERT_TRUE(arc.IsZipFile());
  EXPECT_TRUE(arc.FoundByScan());
  ASSERT_EQ(arc.Entries().Count(), 3);
  EXPECT_EQ(arc.Entries()[0].CentralRecord.UncompressedSize, 400u);
  EXPECT_EQ(arc.Entries()[1].CentralRecord.CompressedSize, 256u);
  AddText(arc, "new.txt", "added after the scan");
  arc.Close();
  const auto data = test::EntryData(ReadFile(path));
  ASSERT_EQ(data.size(), 4u);
  std::string one, bytes;
  for (int i = 0; i < 100; ++i) one += "one ";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(data.at("d/one.txt"), one);
  EXPECT_EQ(data.at("d/two.bin"), bytes);
  EXPECT_EQ(data.at("d/three.txt"), "three");
  EXPECT_EQ(data.at("new.txt"), "added after the scan");
}

// Python's unseekable ZIP64 writing: 64-bit sizes in every data descriptor, also where the central
// records need none. Read through the directory or by a scan without it, each descriptor is
// measured whole (the empty entry's would also pass as a 32-bit one), so removing the first entry
// moves the others to their true places.
TEST(ForeignArchive, DescriptorsWithSixtyFourBitSizesAreMeasuredWhole) {
  const std::string whole = ReadFile(std::string(FERNSTOW_CRAFTED) + "descriptors_zip64.zip");
  const std::string withoutDirectory = whole.substr(0, whole.find("PK\x01\x02"));
  for (const bool scanned : {false, true}) {
    TempFolder folder;
    const std::string path = folder.Write("a.zip", scanned ? withoutDirectory : whole);
    TZipArc arc;
    arc.Open(path);
    ASSERT_TRUE(arc.IsZipFile()) << scanned;
    ASSERT_EQ(arc.FoundByScan(), scanned);
    ASSERT_EQ(arc.Entries().Count(), 3) << scanned;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(arc.Entries()[i].DescriptorLength, 24u) << scanned << i;
    EXPECT_EQ(arc.Entries()[2].CentralRecord.UncompressedSize, 180u) << scanned;
    arc.Entries().Remove(arc.Entries().IndexOf("e/one.txt"));
    AddText(arc, "new.txt", "added behind them");
    arc.Close();
    std::string three;
    for (int i = 0; i < 30; ++i) three += "three ";
    const std::map<std::string, std::string> want{
        {"e/empty.txt", ""}, {"e/three.txt", three}, {"new.txt", "added behind them"}};
    EXPECT_EQ(test::EntryData(ReadFile(path)), want) << scanned;
  }
}

// A stored entry whose sizes follow its data in a descriptor of `sizeBytes`-byte sizes, with or
// without its signature, behind a header with a ZIP64 field when the sizes are 64-bit.
std::string DescribedEntry(const std::string& data, std::size_t sizeBytes, bool signed_) {
  const bool zip64 = sizeBytes == 8;
  std::string entry = test::Bytes(zip64 ? "50 4B 03 04 2D 00 08 00" : "50 4B 03 04 14 00 08 00");
  entry += test::Bytes("00 00 00 00 21 50") + std::string(12, '\0');  // stored, a date, sizes behind
  entry += test::Bytes(zip64 ? "01 00 14 00" : "01 00 00 00") + "d";
  if (zip64) entry += test::Bytes("01 00 10 00") + std::string(16, '\0');
  entry += data;
  if (signed_) entry += test::Bytes("50 4B 07 08");
  entry += test::Bytes("00 00 00 00");  // no CRC is checked while scanning
  for (const std::uint64_t size : {data.size(), data.size()})
    for (std::size_t b = 0; b < sizeBytes; ++b) entry += static_cast<char>(size >> (8 * b));
  return entry;
}

// The scan reads the data in pieces of 64 KiB: a descriptor is found wherever it lies against a
// piece's end, in either form and width, before another entry or at the file's end.
TEST(ForeignArchive, TheScanFindsADescriptorAcrossTheEndOfAPieceItReads) {
  for (const std::size_t length : {65536 - 24, 65536 - 20, 65536 - 16, 65536 - 12, 65536 - 4, 65536, 65537})
    for (const std::size_t sizeBytes : {4, 8})
      for (const bool signed_ : {false, true})
        for (const bool followed : {false, true}) {
          SCOPED_TRACE(testing::Message() << length << " bytes, " << sizeBytes << "-byte sizes, signed " << signed_
                                          << ", followed " << followed);
          std::string bytes = DescribedEntry(std::string(length, 'x'), sizeBytes, signed_);
          if (followed) bytes += DescribedEntry("after", 4, true);
          TZipArc arc;
          arc.LoadFromStream(std::make_unique<TMemoryStream>(bytes));
          ASSERT_TRUE(arc.FoundByScan());
          ASSERT_EQ(arc.Entries().Count(), followed ? 2 : 1);
          EXPECT_EQ(arc.Entries()[0].CentralRecord.UncompressedSize, length);
          EXPECT_EQ(arc.Entries()[0].DescriptorLength, 4 + 2 * sizeBytes + (signed_ ? 4 : 0));
        }
}

TEST(ForeignArchive, NothingIsWrittenAfterAnEntryWhoseEndIsUnknown) {
  TempFolder folder;
  const std::string path = Copy(folder, "descriptor_lost.zip");
  const std::string before = ReadFile(path);
  TZipArc arc;
  arc.Open(path);
  ASSERT_TRUE(arc.IsZipFile());
  EXPECT_EQ(arc.Entries().Count(), 1);
  EXPECT_THROW(AddText(arc, "new.txt", "would overwrite the unread entry"), EZipError);
  EXPECT_THROW(arc.SetComment({"no comment either"}), EZipError);
  arc.Close();
  EXPECT_EQ(ReadFile(path), before);
}

// Other writers' archives whose end record lies far from the file's end, behind a long comment or
// behind signatures inside the comment, and archives whose central directory is damaged: each is
// read through its end record. The sound ones take an addition and keep their entries and comment;
// nothing is written into a damaged one.
TEST(ForeignArchive, EndRecordsBehindCommentsAndDamagedDirectories) {
  struct Case {
    const char* file;
    std::vector<std::string> names;
    std::size_t commentLines;
    bool damaged;
  } cases[] = {
      {"comment_long.zip", {"long/one.txt", "long/two.txt"}, 71, false},
      {"comment_fake_end.zip", {"fake/one.txt", "fake/two.txt"}, 1, false},
      {"central_name_past_end.zip", {"d/a.txt"}, 0, true},
      {"central_extra_past_end.zip", {"d/a.txt"}, 0, true},
      {"directory_size_huge.zip", {"d/a.txt", "d/b.txt"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder folder;
    const std::string path = Copy(folder, c.file);
    const std::string before = ReadFile(path);
    TZipArc arc;
    arc.Open(path);
    ASSERT_TRUE(arc.IsZipFile());
    EXPECT_FALSE(arc.FoundByScan());
    EXPECT_EQ(arc.HasBadEntries(), c.damaged);
    EXPECT_EQ(arc.DirectoryDamaged(), c.damaged);
    std::vector<std::string> names;
    for (int i = 0; i < arc.Entries().Count(); ++i) names.push_back(arc.Entries()[i].Name());
    EXPECT_EQ(names, c.names);
    const std::vector<std::string> comment = arc.Comment();
    EXPECT_EQ(comment.size(), c.commentLines);
    if (c.damaged) {
      EXPECT_THROW(AddText(arc, "new.txt", "would overwrite what was not read"), EZipError);
      arc.Close();
      EXPECT_EQ(ReadFile(path), before);
      continue;
    }
    const auto old = test::EntryData(before);
    AddText(arc, "new.txt", "added behind them");
    arc.Close();
    auto want = old;
    want["new.txt"] = "added behind them";
    EXPECT_EQ(test::EntryData(ReadFile(path)), want);
    arc.Open(path);
    EXPECT_EQ(arc.Comment(), comment);
  }
}

}  // namespace
}  // namespace fernstow
