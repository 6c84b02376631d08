#pragma once
// The directory of an archive as the component holds it: the entries in the order of the central
// directory, their names for lookup, the end record with its place, and the archive comment.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Records.h"
#include "Stream.h"
#include "ZipEntry.h"

namespace fernstow {

class ZipDirectory {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  const TZipArcEntriesEntry& operator[](int index) const { return entries_[static_cast<std::size_t>(index)]; }
  TZipArcEntriesEntry& operator[](int index) { return entries_[static_cast<std::size_t>(index)]; }

  // Adds an entry for `record` with the values its fields give; nullptr, and nothing added, when
  // its date is no date.
  TZipArcEntriesEntry* Append(TCentralDirectoryFile record);
  void Erase(int index);
  // Removes the entries whose local records begin at or past `offset`; returns their names.
  std::vector<std::string> DropFrom(std::uint64_t offset);
  void Clear();

  // The entry stored under the stored name `zipName`, letter case aside; -1 when there is none.
  int IndexOf(const std::string& zipName) const;
  // Whether a folder entry has exactly the stored name `zipName`.
  bool HasFolder(const std::string& zipName) const { return folders_.contains(zipName); }
  // The central records' bytes.
  std::uint64_t Size() const { return size_; }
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
  // Writes every central record, the ZIP64 end records where a classic limit is passed, the end
  // record and the comment at the directory's offset, and cuts the stream off behind them.
  void Write(TStream& stream);

 private:
  void Index(const TZipArcEntriesEntry& entry, int at);
  void Reindex();

  std::vector<TZipArcEntriesEntry> entries_;
  std::unordered_map<std::string, int> index_;  // NameKey of each stored name
  std::unordered_set<std::string> folders_;      // the stored names of folder entries
  std::uint64_t size_ = 0;
  std::uint64_t offset_ = 0;
  TEndRecord end_;
  std::string comment_;
};

}  // namespace fernstow
