// Failures of the medium: a disk that fills up while an entry's data or the directory is written,
// and a directory that cannot be read. Each is an ordinary error, and the file is left a complete
// archive of the entries before.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "platform/SystemError.h"
#include "support/ArchiveCheck.h"
#include "support/TempFolder.h"
#include "zip/ZipArc.h"

namespace fernstow {
namespace {

// Memory that holds at most `capacity` bytes, like a disk that fills up: a write past it stores
// what fits and fails.
class FullDisk : public TMemoryStream {
 public:
  explicit FullDisk(std::uint64_t capacity) : capacity_(capacity) {}
  void SetCapacity(std::uint64_t capacity) { capacity_ = capacity; }
  void Write(const void* buffer, std::size_t size) override {
    const std::uint64_t room = capacity_ > Position() ? capacity_ - Position() : 0;
    TMemoryStream::Write(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, room)));
    if (size > room) throw platform::SystemError("Cannot write: No space left on device", 28);
  }
  using TStream::Write;
  void SetSize(std::uint64_t size) override {
    if (size > capacity_) throw platform::SystemError("Cannot change the size: No space left on device", 28);
    TMemoryStream::SetSize(size);
  }

 private:
  std::uint64_t capacity_;
};

// An archive whose bytes cannot be read from `from` on.
class BadSectors : public TMemoryStream {
 public:
  BadSectors(std::string bytes, std::uint64_t from) : TMemoryStream(std::move(bytes)), from_(from) {}
  std::size_t Read(void* buffer, std::size_t size) override {
    if (Position() + size > from_) throw platform::SystemError("Cannot read: Input/output error", 5);
    return TMemoryStream::Read(buffer, size);
  }

 private:
  std::uint64_t from_;
};

std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(random());
  return data;
}

struct Filled {
  std::unique_ptr<TZipArc> arc;
  FullDisk* disk;
};

// An archive on a disk of `capacity` bytes, open for adding.
Filled OnDisk(std::uint64_t capacity) {
  auto disk = std::make_unique<FullDisk>(capacity);
  FullDisk* raw = disk.get();
  auto arc = std::make_unique<TZipArc>();
  arc->CreateZip(*disk);
  arc->LoadFromStream(std::move(disk));
  arc->StoreFolders = false;
  return {std::move(arc), raw};
}

void Add(TZipArc& arc, const std::string& name, const std::string& data) {
  TMemoryStream stream(data);
  arc.Entries().AddStream(name, 0x20, stream, {2020, 1, 1, 0, 0, 0});
}

// Twenty entries of 1,000 random bytes fill about 20,600 bytes of local records; their directory
// needs about 1,000 more. A disk of 21,000 bytes holds the records, not the whole directory.
TEST(WriteFailure, ADiskFullWhileTheDirectoryIsWrittenLeavesAnArchiveOfTheEntriesBefore) {
  Filled f = OnDisk(21000);
  TZipArc::TBatch batch(*f.arc);
  for (int i = 0; i < 20; ++i) Add(*f.arc, "f" + std::to_string(i), Noise(1000, i));
  EXPECT_THROW(batch.End(), platform::SystemError);
  EXPECT_TRUE(f.arc->Intact());
  const auto data = test::EntryData(f.disk->Bytes());
  EXPECT_GE(data.size(), 15u);
  EXPECT_LT(data.size(), 20u);
  for (const auto& [name, content] : data) EXPECT_EQ(content, Noise(1000, std::stoi(name.substr(1)))) << name;
}

TEST(WriteFailure, ADiskFullHalfWayThroughAFileCutsBackToTheLastCompleteEntry) {
  Filled f = OnDisk(100000);
  Add(*f.arc, "small", "kept");
  EXPECT_THROW(Add(*f.arc, "large", Noise(200000, 1)), platform::SystemError);
  EXPECT_TRUE(f.arc->Intact());
  EXPECT_EQ(test::EntryData(f.disk->Bytes()), (std::map<std::string, std::string>{{"small", "kept"}}));
  // The archive stays open and usable.
  Add(*f.arc, "after", "more");
  EXPECT_EQ(test::EntryData(f.disk->Bytes()).size(), 2u);
}

TEST(WriteFailure, DestructorsNeverThrowWhenTheDirectoryCannotBeWritten) {
  Filled f = OnDisk(21000);
  {
    TZipArc::TBatch batch(*f.arc);
    for (int i = 0; i < 20; ++i) Add(*f.arc, "f" + std::to_string(i), Noise(1000, i));
  }  // left without End, as an exception would leave it
  EXPECT_TRUE(f.arc->Intact());
  EXPECT_LT(test::EntryData(f.disk->Bytes()).size(), 20u);
  f.arc.reset();  // and destroyed with nothing pending
}

// Giving up entries goes by their place in the file, last first, whatever order the directory
// lists them in: what is kept is whole.
TEST(WriteFailure, EntriesAreGivenUpInTheFilesOrderNotTheDirectorys) {
  const std::string reversed = test::ReadFile(std::string(FERNSTOW_CRAFTED) + "directory_reversed.zip");
  auto disk = std::make_unique<FullDisk>(reversed.size());
  FullDisk* raw = disk.get();
  raw->Write(reversed);
  TZipArc arc;
  arc.StoreFolders = false;
  arc.LoadFromStream(std::move(disk));
  ASSERT_EQ(arc.Entries()[0].Name(), "r3.txt");
  raw->SetCapacity(reversed.size() - 120);  // less room than the archive took
  EXPECT_THROW(Add(arc, "new.txt", "x"), platform::SystemError);
  EXPECT_TRUE(arc.Intact());
  const auto data = test::EntryData(raw->Bytes());
  EXPECT_GE(data.size(), 1u);
  EXPECT_EQ(data.count("r3.txt"), 0u);  // the last in the file goes first
  for (const auto& [name, content] : data) EXPECT_TRUE(content.starts_with("record " + name.substr(1, 1))) << name;
  EXPECT_EQ(arc.Dropped().size(), 5u - data.size());  // the new entry among them
}

// A medium that takes no more writes at all: not even an empty directory can be written, so the
// file is no archive. The component says so, and refuses to go on.
TEST(WriteFailure, AnArchiveThatCannotBeCompletedIsMarked) {
  Filled f = OnDisk(100000);
  Add(*f.arc, "a", "stored before");
  f.disk->SetCapacity(0);
  EXPECT_THROW(Add(*f.arc, "b", "never stored"), platform::SystemError);
  EXPECT_FALSE(f.arc->Intact());
  EXPECT_THROW(Add(*f.arc, "c", "refused"), EZipError);
}

TEST(WriteFailure, AReadErrorInTheDirectoryIsAnErrorNotAForeignFile) {
  TMemoryStream good;
  TZipArc writer;
  writer.CreateZip(good);
  writer.LoadFromStream(std::make_unique<TMemoryStream>(good.Bytes()));
  Add(writer, "a.txt", "some data");
  auto bytes = std::make_unique<TMemoryStream>();
  writer.Rebuild(*bytes);
  const std::string archive = bytes->Bytes();
  TZipArc reader;
  EXPECT_THROW(reader.LoadFromStream(std::make_unique<BadSectors>(archive, archive.size() - 40)),
               platform::SystemError);
  EXPECT_FALSE(reader.IsZipFile());
  TMemoryStream data("x");
  EXPECT_THROW(reader.Entries().AddStream("b.txt", 0x20, data, {2020, 1, 1, 0, 0, 0}), EZipError);
}

TEST(WriteFailure, NothingIsAddedWithoutAnOpenArchive) {
  TZipArc arc;
  TMemoryStream data("x");
  try {
    arc.Entries().AddStream("a.txt", 0x20, data, {2020, 1, 1, 0, 0, 0});
    FAIL() << "added to no archive";
  } catch (const EZipError& error) {
    EXPECT_STREQ(error.what(), "No archive is open");
  }
  arc.LoadFromStream(std::make_unique<TMemoryStream>("not an archive at all"));
  EXPECT_THROW(arc.Entries().AddStream("a.txt", 0x20, data, {2020, 1, 1, 0, 0, 0}), EZipError);
  EXPECT_THROW(arc.AddFile("whatever.txt"), EZipError);
}

}  // namespace
}  // namespace fernstow
