#include "zip/ZipArc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/PathStyle.h"
#include "platform/Text.h"
#include "support/ArchiveCheck.h"
#include "support/Hex.h"
#include "support/TempFolder.h"

namespace fernstow {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::Hex;

// An archive file made empty by CreateZip and opened for adding.
std::string NewArchive(const TempFolder& folder, TZipArc& arc) {
  const std::string path = folder.Path("test.zip");
  {
    TFileStream file(path, platform::OpenMode::Create);
    arc.CreateZip(file);
  }
  arc.Open(path);
  return path;
}

// A name written with "\\" between folders, in this system's own form.
std::string N(std::string name) {
  std::replace(name.begin(), name.end(), '\\', platform::kSeparator);
  return name;
}

void AddText(TZipArc& arc, const std::string& name, const std::string& text, platform::DateTime date) {
  TMemoryStream data(text);
  arc.Entries().AddStream(N(name), 0x20, data, date);
}

TEST(ZipArc, TheWorkedExampleByteForByte) {
  TempFolder folder;
  TZipArc arc;
  arc.FolderTime = [] { return platform::DateTime{2007, 9, 20, 14, 5, 10}; };
  const std::string path = NewArchive(folder, arc);
  AddText(arc, "proj\\a.txt", "abc", {2007, 9, 15, 10, 20, 30});
  AddText(arc, "proj\\sub\\b.txt", "abc", {2007, 9, 15, 10, 20, 30});
  arc.Close();
  const std::string bytes = ReadFile(path);
  ASSERT_EQ(bytes.size(), 412u);
  const auto at = [&](std::size_t offset, std::size_t size) { return Hex(bytes.substr(offset, size)); };
  const std::string host = platform::kArchiveHost == 3 ? "03" : "00";
  const std::string folderAttr = platform::kArchiveHost == 3 ? "10 00 ED 41" : "10 00 00 00";
  EXPECT_EQ(at(0, 30), "50 4B 03 04 14 00 00 00 00 00 A5 70 34 37 00 00 00 00 00 00 00 00 00 00 00 00 05 00 00 00");
  EXPECT_EQ(bytes.substr(30, 5), "proj/");
  EXPECT_EQ(at(35, 30), "50 4B 03 04 14 00 00 00 08 00 8F 52 2F 37 C2 41 24 35 05 00 00 00 03 00 00 00 0A 00 00 00");
  EXPECT_EQ(bytes.substr(65, 10), "proj/a.txt");
  EXPECT_EQ(at(75, 5), "4B 4C 4A 06 00");
  EXPECT_EQ(at(80, 30), "50 4B 03 04 14 00 00 00 00 00 A5 70 34 37 00 00 00 00 00 00 00 00 00 00 00 00 09 00 00 00");
  EXPECT_EQ(at(119, 30), "50 4B 03 04 14 00 00 00 08 00 8F 52 2F 37 C2 41 24 35 05 00 00 00 03 00 00 00 0E 00 00 00");
  EXPECT_EQ(at(163, 5), "4B 4C 4A 06 00");
  EXPECT_EQ(at(168, 46), "50 4B 01 02 14 " + host + " 14 00 00 00 00 00 A5 70 34 37 00 00 00 00 00 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 00 00 " + folderAttr + " 00 00 00 00");
  EXPECT_EQ(at(219, 46), "50 4B 01 02 14 " + host + " 14 00 00 00 08 00 8F 52 2F 37 C2 41 24 35 05 00 00 00 03 00 00 00 0A 00 00 00 00 00 00 00 00 00 20 00 00 00 23 00 00 00");
  EXPECT_EQ(at(275 + 42, 4), "50 00 00 00");
  EXPECT_EQ(at(330 + 42, 4), "77 00 00 00");
  EXPECT_EQ(at(390, 22), "50 4B 05 06 00 00 00 00 04 00 04 00 DE 00 00 00 A8 00 00 00 00 00");
}

// unzip converts the names of entries made on MS-DOS from the OEM code page whatever the UTF-8
// flag says: an entry whose name is UTF-8 says it was made on NTFS where archives hold DOS
// attributes, and keeps this system's host elsewhere; every other entry keeps this system's host.
TEST(ZipArc, EntriesWithUtf8NamesSayAHostWhoseNamesReadersTakeAsFlagged) {
  const unsigned utf8Host = platform::kArchiveHost == 0 ? 10 : platform::kArchiveHost;
  for (const bool utf8Names : {false, true}) {
    TempFolder folder;
    TZipArc arc;
    arc.Utf8Names = utf8Names;
    const std::string path = NewArchive(folder, arc);
    AddText(arc, "plain.txt", "a", {2020, 1, 1, 0, 0, 0});
    AddText(arc, "ไทย.txt", "b", {2020, 1, 1, 0, 0, 0});
    AddText(arc, "한글.txt", "c", {2020, 1, 1, 0, 0, 0});
    arc.Close();
    arc.Open(path);
    ASSERT_EQ(arc.Entries().Count(), 3);
    const bool koreanFlagged = utf8Names || platform::AnsiCodePage() != 949;
    const std::pair<std::string, bool> names[] = {{"plain.txt", false}, {"ไทย.txt", true}, {"한글.txt", koreanFlagged}};
    for (int i = 0; i < 3; ++i) {
      const auto& [name, flagged] = names[i];
      const auto& r = arc.Entries()[i].CentralRecord;
      EXPECT_EQ(arc.Entries()[i].Name(), name);
      EXPECT_EQ((r.Flags & 0x0800) != 0, flagged) << name << " " << utf8Names;
      EXPECT_EQ(r.VersionMadeBy, (flagged ? utf8Host : platform::kArchiveHost) << 8 | 20) << name << " " << utf8Names;
    }
  }
}

TEST(ZipArc, AnEmptyArchiveIs22BytesAndOpensWithNoEntries) {
  TempFolder folder;
  TZipArc arc;
  std::vector<int> changes;
  arc.OnZipChange = [&](TZipArc&, int type) { changes.push_back(type); };
  const std::string path = NewArchive(folder, arc);
  EXPECT_EQ(Hex(ReadFile(path)), "50 4B 05 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_TRUE(arc.IsZipFile());
  EXPECT_FALSE(arc.HasBadEntries());
  EXPECT_EQ(arc.Entries().Count(), 0);
  EXPECT_EQ(changes, (std::vector<int>{0, 1}));
}

TEST(ZipArc, ReplacingAnEntryKeepsOneNewestCopyLast) {
  TempFolder folder;
  TZipArc arc;
  std::vector<std::string> added;
  arc.OnAddItem = [&](TZipArc&, const std::string& name) { added.push_back(name); };
  const std::string path = NewArchive(folder, arc);
  AddText(arc, "proj\\a.txt", "old", {2020, 1, 1, 0, 0, 0});
  AddText(arc, "proj\\b.txt", "bee", {2020, 1, 1, 0, 0, 0});
  AddText(arc, "Proj\\A.TXT", "newer", {2021, 1, 1, 0, 0, 0});
  EXPECT_EQ(added, (std::vector<std::string>{N("proj\\a.txt"), N("proj\\b.txt"), N("Proj\\A.TXT")}));
  arc.Close();
  arc.Open(path);
  ASSERT_EQ(arc.Entries().Count(), 3);
  EXPECT_EQ(arc.Entries()[0].Name(), "proj/");
  EXPECT_EQ(arc.Entries()[1].Name(), "proj/b.txt");
  EXPECT_EQ(arc.Entries()[2].Name(), "Proj/A.TXT");
  EXPECT_EQ(arc.Entries()[2].CentralRecord.UncompressedSize, 5u);
  EXPECT_FALSE(arc.HasBadEntries());
}

// A new archive, such as a backup's, replaces nothing: names that differ only in letter case,
// as on a file system that tells them apart, are entries of their own, with their own folders.
TEST(ZipArc, WithoutReplacingEveryAdditionIsAnEntryOfItsOwn) {
  TempFolder folder;
  TZipArc arc;
  arc.ReplaceSameName = false;
  const std::string path = NewArchive(folder, arc);
  AddText(arc, "Src\\README", "upper", {2020, 1, 1, 0, 0, 0});
  AddText(arc, "src\\readme", "lower", {2020, 1, 1, 0, 0, 0});
  AddText(arc, "src\\other", "same folder", {2020, 1, 1, 0, 0, 0});
  arc.Close();
  arc.Open(path);
  std::vector<std::string> names;
  for (int i = 0; i < arc.Entries().Count(); ++i) names.push_back(arc.Entries()[i].Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Src/", "Src/README", "src/", "src/readme", "src/other"}));
}

// Names are looked up only once something asks, after additions that never did: the first entry
// of a name is the one replaced, and lookups then see the archive as it became.
TEST(ZipArc, LookupsAfterAdditionsThatNeededNoneFindTheFirstOfEachName) {
  TempFolder folder;
  TZipArc arc;
  arc.ReplaceSameName = false;
  arc.StoreFolders = false;
  NewArchive(folder, arc);
  AddText(arc, "a.txt", "first", {2020, 1, 1, 0, 0, 0});
  AddText(arc, "a.txt", "second", {2020, 1, 1, 0, 0, 0});
  AddText(arc, "b.txt", "bee", {2020, 1, 1, 0, 0, 0});
  arc.ReplaceSameName = true;
  AddText(arc, "A.TXT", "third", {2021, 1, 1, 0, 0, 0});
  const std::map<std::string, int> expected = {{"a.txt", 0}, {"B.TXT", 1}, {"a.TXT", 0}, {"c.txt", -1}};
  for (const auto& [name, index] : expected) EXPECT_EQ(arc.Entries().IndexOf(name), index) << name;
  auto bytes = std::make_unique<TMemoryStream>();
  arc.Rebuild(*bytes);
  const std::map<std::string, std::string> data = test::EntryData(bytes->Bytes());
  EXPECT_EQ(data, (std::map<std::string, std::string>{{"a.txt", "second"}, {"b.txt", "bee"}, {"A.TXT", "third"}}));
}

// A read-only archive opens for reading only; additions are refused before anything is tried,
// and the archive stays whole.
TEST(ZipArc, AReadOnlyArchiveIsReadButNotWritten) {
  TempFolder folder;
  TZipArc arc;
  const std::string path = NewArchive(folder, arc);
  AddText(arc, "a.txt", "kept", {2020, 1, 1, 0, 0, 0});
  arc.Close();
  std::filesystem::permissions(test::FsPath(path), std::filesystem::perms::owner_read);
  const std::string before = ReadFile(path);
  arc.Open(path);
  EXPECT_TRUE(arc.ReadOnly());
  EXPECT_THROW(AddText(arc, "b.txt", "refused", {2020, 1, 1, 0, 0, 0}), EZipError);
  EXPECT_TRUE(arc.Intact());
  arc.Close();
  EXPECT_EQ(ReadFile(path), before);
  std::filesystem::permissions(test::FsPath(path), std::filesystem::perms::owner_all);
}

// A leap second is stored as the last even second of its minute; a date that is no date is refused,
// and the archive stays whole.
TEST(ZipArc, TimesOutsideWhatDosCanHoldNeverBreakTheArchive) {
  TempFolder folder;
  TZipArc arc;
  arc.StoreFolders = false;
  const std::string path = NewArchive(folder, arc);
  AddText(arc, "leap.txt", "leap", {2016, 12, 31, 23, 59, 60});
  EXPECT_THROW(AddText(arc, "no date.txt", "never", {2020, 0, 0, 0, 0, 0}), EZipError);
  arc.Close();
  EXPECT_EQ(test::EntryData(ReadFile(path)), (std::map<std::string, std::string>{{"leap.txt", "leap"}}));
  arc.Open(path);
  EXPECT_EQ(arc.Entries()[0].Date, (platform::DateTime{2016, 12, 31, 23, 59, 58}));
}

// A stream that grows while it is added is read for the length it had when the entry began, so
// that the method, the sizes and the data agree.
TEST(ZipArc, AStreamThatGrowsWhileAddedGivesAConsistentEntry) {
  class Growing : public TMemoryStream {
   public:
    Growing() : TMemoryStream(std::string(1000, 'g')) {}
    std::uint64_t Size() const override { return asked_++ == 0 ? 0 : TMemoryStream::Size(); }

   private:
    mutable int asked_ = 0;
  };
  TempFolder folder;
  TZipArc arc;
  arc.StoreFolders = false;
  const std::string path = NewArchive(folder, arc);
  Growing grows;
  arc.Entries().AddStream("grows.bin", 0x20, grows, {2020, 1, 1, 0, 0, 0});
  arc.Close();
  EXPECT_EQ(test::EntryData(ReadFile(path)).size(), 1u);
}

TEST(ZipArc, OpeningAMissingOrForeignFile) {
  TempFolder folder;
  TZipArc arc;
  try {
    arc.Open(folder.Path("none.zip"));
    FAIL();
  } catch (const EZipError& e) {
    EXPECT_EQ(std::string(e.what()), "File \"" + folder.Path("none.zip") + "\" not found!");
  }
  std::vector<int> changes;
  arc.OnZipChange = [&](TZipArc&, int type) { changes.push_back(type); };
  arc.Open(folder.Write("text.zip", "not an archive at all, just some text"));
  EXPECT_FALSE(arc.IsZipFile());
  EXPECT_EQ(changes, (std::vector<int>{0, 0, 1}));
}

TEST(ZipArc, ABatchWritesTheDirectoryOnceAndAlwaysLeavesAnArchive) {
  TempFolder folder;
  std::string path;
  {
    TZipArc arc;
    path = NewArchive(folder, arc);
    TZipArc::TBatch batch(arc);
    for (int i = 0; i < 50; ++i) AddText(arc, "f" + std::to_string(i) + ".txt", std::string(i, 'x'), {2020, 1, 1, 0, 0, 0});
  }
  TZipArc check;
  check.Open(path);
  EXPECT_EQ(check.Entries().Count(), 50);
  EXPECT_EQ(check.Entries()[0].CentralRecord.Method, 0);  // an empty file is stored
  EXPECT_EQ(check.Entries()[49].CentralRecord.Method, 8);
}

TEST(ZipArc, ANameTooLongIsRefusedAndChangesNothing) {
  TempFolder folder;
  TZipArc arc;
  const std::string path = NewArchive(folder, arc);
  AddText(arc, "keep\\a.txt", "kept", {2020, 1, 1, 0, 0, 0});
  const std::string before = ReadFile(path);
  TMemoryStream small("x");
  EXPECT_THROW(arc.Entries().AddStream(std::string(70000, 'n'), 0x20, small, {2020, 1, 1, 0, 0, 0}), EZipError);
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(arc.Entries().Count(), 2);
}

// A file whose deflated data might just reach 4 GiB gets a local header with room for 64-bit
// sizes; when its data stays smaller, its central record still needs the version that header needs.
TEST(ZipArc, TheCentralRecordNeedsTheVersionOfItsLocalHeader) {
  TempFolder folder;
  TZipArc arc;
  const std::string path = NewArchive(folder, arc);
  TPreparedData data;
  data.length = data.result.read = 0xFFFFFF00;
  data.result.written = 2;
  data.bytes = "\x03\x00";
  const TZipArcEntriesEntry entry = arc.Entries().AddPrepared("near 4 GiB", data);
  arc.Close();
  const std::string bytes = ReadFile(path);
  EXPECT_EQ(Hex(bytes.substr(4, 2)), "2D 00");                     // the local header: 4.5
  EXPECT_EQ(entry.CentralRecord.VersionNeeded, 45);
  EXPECT_EQ(entry.CentralRecord.UncompressedSize, 0xFFFFFF00u);  // no ZIP64 field in the central record
}

// 65,535 entries still fit the end record; the next one takes the ZIP64 end records, whose
// classic fields then hold all ones.
TEST(ZipArc, PastSixtyFiveThousandFiveHundredThirtyFiveEntriesTheArchiveTakesZip64) {
  TempFolder folder;
  TZipArc arc;
  const std::string path = NewArchive(folder, arc);
  arc.StoreFolders = false;
  {
    TZipArc::TBatch batch(arc);
    for (int i = 0; i < 0xFFFF; ++i) {
      TMemoryStream empty;
      arc.Entries().AddStream(std::to_string(i), 0x20, empty, {2020, 1, 1, 0, 0, 0});
    }
  }
  const std::string full = ReadFile(path);
  EXPECT_EQ(full.find("PK\x06\x06"), std::string::npos);
  EXPECT_EQ(Hex(full.substr(full.size() - 22, 12)), "50 4B 05 06 00 00 00 00 FF FF FF FF");
  AddText(arc, "one more", "x", {2020, 1, 1, 0, 0, 0});
  const std::string more = ReadFile(path);
  const std::size_t end = more.size() - 22;
  EXPECT_EQ(more.substr(end - 20, 4), "PK\x06\x07");
  EXPECT_EQ(more.substr(end - 76, 4), "PK\x06\x06");
  EXPECT_EQ(Hex(more.substr(end - 76 + 12, 4)), "2D 00 2D 00");  // made by and needed: 4.5
  EXPECT_EQ(Hex(more.substr(end - 76 + 24, 8)), "00 00 01 00 00 00 00 00");  // 65,536 entries
  EXPECT_EQ(Hex(more.substr(end, 12)), "50 4B 05 06 00 00 00 00 FF FF FF FF");
  arc.Close();
  arc.Open(path);
  ASSERT_EQ(arc.Entries().Count(), 0x10000);
  EXPECT_EQ(arc.Entries()[0xFFFF].Name(), "one more");
  AddText(arc, "after reopening", "y", {2020, 1, 1, 0, 0, 0});
  arc.Close();
  arc.Open(path);
  EXPECT_EQ(arc.Entries().Count(), 0x10001);
}

using Events = std::vector<std::pair<std::int64_t, std::int64_t>>;

struct Removal {
  std::string bytes;  // the archive file afterwards
  Events removeItems, rebuild;
};

// An archive of five entries and a comment, with the entry at `index` removed.
Removal RemoveOne(TZipSaveMethod method, bool tempFiles, int index) {
  TempFolder folder;
  TZipArc arc;
  arc.StoreFolders = false;
  const std::string path = NewArchive(folder, arc);
  for (int i = 0; i < 5; ++i) AddText(arc, "f" + std::to_string(i), std::string(100 * i, static_cast<char>('a' + i)), {2020, 1, 1, 0, 0, 0});
  arc.SetComment({"backup of", "five files"});
  arc.SaveMethod = method;
  arc.UseTempFiles = tempFiles;
  Removal removal;
  arc.OnRemoveItems = [&](TZipArc&, std::int64_t c, std::int64_t t) { removal.removeItems.emplace_back(c, t); };
  arc.OnRebuildZip = [&](TZipArc&, std::int64_t c, std::int64_t t) { removal.rebuild.emplace_back(c, t); };
  arc.Entries().Remove(index);
  arc.Close();
  removal.bytes = ReadFile(path);
  return removal;
}

TEST(ZipArc, RemovingInPlaceAndByRebuildingGiveTheSameArchive) {
  const Removal fast = RemoveOne(FastSave, false, 2);
  EXPECT_TRUE(fast.removeItems.empty());
  EXPECT_TRUE(fast.rebuild.empty());
  for (const bool tempFiles : {false, true}) {
    const Removal rebuilt = RemoveOne(RebuildAll, tempFiles, 2);
    EXPECT_EQ(Hex(rebuilt.bytes), Hex(fast.bytes));
    EXPECT_EQ(rebuilt.removeItems, (Events{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(rebuilt.rebuild, (Events{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {100, 100}}));
  }
  TZipArc check;
  check.LoadFromStream(std::make_unique<TMemoryStream>(fast.bytes));
  ASSERT_EQ(check.Entries().Count(), 4);
  EXPECT_EQ(check.Entries()[2].Name(), "f3");
  EXPECT_EQ(check.Comment(), (std::vector<std::string>{"backup of", "five files"}));
  EXPECT_TRUE(fast.bytes.ends_with("backup of\r\nfive files\r\n"));
}

TEST(ZipArc, TheCommentSurvivesAdditionsAndRemovalsAndCanBeCleared) {
  TempFolder folder;
  TZipArc arc;
  const std::string path = NewArchive(folder, arc);
  arc.SetComment({"한글 comment"});
  AddText(arc, "a.txt", "a", {2020, 1, 1, 0, 0, 0});
  AddText(arc, "a.txt", "again", {2020, 1, 1, 0, 0, 0});
  EXPECT_TRUE(ReadFile(path).ends_with("한글 comment\r\n"));
  arc.Entries().Remove(0);
  EXPECT_EQ(ReadFile(path).size(), 22u + std::string("한글 comment\r\n").size());  // by rebuilding: no entry left
  arc.SetComment({});
  arc.Close();
  EXPECT_EQ(Hex(ReadFile(path)), "50 4B 05 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

struct Compressed {
  std::string data;
  std::vector<std::int64_t> progress;
};

// The reference: the whole input deflated from memory in one call through one 65,536-byte
// buffer, in zlib format with its header and Adler-32 cut off afterwards.
Compressed WholeFileDeflate(const std::string& input) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out;
  std::vector<unsigned char> buffer(65536);
  Compressed result;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  z.avail_in = static_cast<uInt>(input.size());
  for (int flush = Z_NO_FLUSH, status = Z_OK; status != Z_STREAM_END;) {
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(buffer.size());
    status = deflate(&z, flush);
    out.append(buffer.begin(), buffer.end() - z.avail_out);
    if (flush == Z_NO_FLUSH && z.avail_out == 0) result.progress.push_back(static_cast<std::int64_t>(z.total_in));
    if (z.avail_in == 0) flush = Z_FINISH;
  }
  deflateEnd(&z);
  result.data = out.substr(2, out.size() - 6);
  return result;
}

// Random bytes with runs of text between them: deflate output well past 64 KiB.
std::string MixedData(std::size_t size) {
  std::string data(size, '\0');
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < size; ++i)
    data[i] = (i / 4096) % 3 == 0 ? "fernstow "[i % 9] : static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  return data;
}

TEST(ZipArc, StreamedDeflateGivesTheBytesAndProgressOfWholeFileCompression) {
  TempFolder folder;
  TZipArc arc;
  std::vector<std::int64_t> progress;
  arc.OnCompressFile = [&](TZipArc&, std::int64_t current, std::int64_t total) {
    progress.push_back(current);
    EXPECT_EQ(total, 900000);
  };
  const std::string path = NewArchive(folder, arc);
  const std::string input = MixedData(900000);
  AddText(arc, "mixed.bin", input, {2020, 1, 1, 0, 0, 0});
  const Compressed expected = WholeFileDeflate(input);
  EXPECT_GE(expected.progress.size(), 5u);
  EXPECT_EQ(progress, expected.progress);
  const auto& entry = arc.Entries()[0].CentralRecord;
  EXPECT_EQ(entry.CompressedSize, expected.data.size());
  EXPECT_EQ(ReadFile(path).substr(kLocalFixedSize + entry.NameLength, entry.CompressedSize), expected.data);

  progress.clear();
  AddText(arc, "small.txt", "ten bytes!", {2020, 1, 1, 0, 0, 0});
  EXPECT_TRUE(progress.empty());
}

}  // namespace
}  // namespace fernstow
