#pragma once
// The directory of an archive as the component holds it: the entries in the order of the central
// directory, each as its central record's bytes and the little its local header adds; the end
// record with its place, and the archive comment. Entries are looked up by name only once some
// caller asks: a new archive, such as a backup's, never pays for an index.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "RecordStore.h"
#include "Records.h"
#include "Stream.h"
#include "ZipEntry.h"

namespace fernstow {

class ZipDirectory {
 public:
  int Count() const { return static_cast<int>(slots_.size()); }
  // The entry at `index`, as its records say.
  TZipArcEntriesEntry operator[](int index) const;

  // Adds an entry for `record`, its local header not yet known; false, and nothing added, when
  // its date is no date.
  bool Append(const TCentralDirectoryFile& record);
  // What the local header of the entry at `index` says, and the length of its data descriptor.
  void SetLocal(int index, const TLocalHeader& local, std::uint32_t descriptorLength);
  // The CRC of the data written for the entry at `index`, where its record holds none.
  void SetDataCrc(int index, std::uint32_t crc);
  void Erase(int index);
  // Removes the entries whose local records begin at or past `offset`; returns their names.
  std::vector<std::string> DropFrom(std::uint64_t offset);
  void Clear();

  // The entry stored under the stored name `zipName`, letter case aside; -1 when there is none.
  int IndexOf(const std::string& zipName) const;
  // Whether a folder entry has exactly the stored name `zipName`.
  bool HasFolder(const std::string& zipName) const { return folders_.contains(zipName); }
  // The central records' bytes.
  std::uint64_t Size() const { return records_.Size(); }
  // Where the central directory begins: behind the last local record.
  std::uint64_t Offset() const { return offset_; }
  void SetOffset(std::uint64_t offset) { offset_ = offset; }

  TEndRecord& End() { return end_; }
  const TEndRecord& End() const { return end_; }
  // The archive comment's bytes, kept as they were.
  const std::string& Comment() const { return comment_; }
  void SetComment(std::string comment) { comment_ = std::move(comment); }

  // The local records past `after` move down by `by` bytes, as when a record before them goes.
  void MoveDown(std::uint64_t after, std::uint64_t by);
  // Each entry's local record moves to offsets[index], as in a rebuilt archive.
  void Relocate(const std::vector<std::uint64_t>& offsets);
  // Writes every central record, the ZIP64 end records where a classic limit is passed, the end
  // record and the comment at the directory's offset, and cuts the stream off behind them.
  void Write(TStream& stream);

 private:
  // An entry: where its central record is kept, and what its local header adds.
  struct Slot {
    RecordPlace place;
    std::uint16_t localName = 0, localExtra = 0;
    std::uint8_t descriptor = 0;
    bool local = false;
    bool crcKnown = false;
    std::uint32_t dataCrc = 0;
  };
  // Keeps the entries for which `keep` is true, with their central records as `keep` left them.
  void Refill(const std::function<bool(int index, TCentralDirectoryFile& record)>& keep);
  void Keep(const TCentralDirectoryFile& record, Slot slot);
  TCentralDirectoryFile Record(int index) const;

  RecordStore records_;
  std::deque<Slot> slots_;                                       // a deque: growing copies none
  mutable std::optional<std::unordered_map<std::string, int>> index_;  // NameKey of each stored name, once asked
  std::unordered_set<std::string> folders_;                      // the stored names of folder entries
  std::uint64_t offset_ = 0;
  TEndRecord end_;
  std::string comment_;
};

}  // namespace fernstow
