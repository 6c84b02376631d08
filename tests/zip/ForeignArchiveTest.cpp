// Archives that other writers make in ways this component never does, read and added to: local
// records sized by their own headers, entries found behind their data descriptors, and nothing
// written where part of a file could not be read.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ArchiveCheck.h"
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
    EXPECT_EQ(test::EntryData(ReadFile(path)),
              (std::map<std::string, std::string>{{"e/empty.txt", ""}, {"e/three.txt", three}, {"new.txt", "added behind them"}}))
        << scanned;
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

}  // namespace
}  // namespace fernstow
