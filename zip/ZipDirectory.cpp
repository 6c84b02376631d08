#include "ZipDirectory.h"

#include <algorithm>

#include "Zip64.h"
#include "Zip64End.h"
#include "ZipNames.h"

namespace fernstow {

void ZipDirectory::Index(const TZipArcEntriesEntry& entry, int at) {
  const std::string name = entry.Name();
  index_.emplace(NameKey(name), at);
  if (name.ends_with('/')) folders_.insert(name);
  size_ += CentralRecordSize(entry.CentralRecord);
}

void ZipDirectory::Reindex() {
  index_.clear();
  folders_.clear();
  size_ = 0;
  for (int i = 0; i < Count(); ++i) Index(entries_[static_cast<std::size_t>(i)], i);
}

TZipArcEntriesEntry* ZipDirectory::Append(TCentralDirectoryFile record) {
  TZipArcEntriesEntry entry;
  entry.CentralRecord = std::move(record);
  if (!Derive(entry)) return nullptr;
  Index(entry, Count());
  entries_.push_back(std::move(entry));
  return &entries_.back();
}

void ZipDirectory::Erase(int index) {
  entries_.erase(entries_.begin() + index);
  Reindex();
}

std::vector<std::string> ZipDirectory::DropFrom(std::uint64_t offset) {
  std::vector<std::string> names;
  const auto past = [&](const TZipArcEntriesEntry& e) { return Wide(e.CentralRecord).offset >= offset; };
  for (const TZipArcEntriesEntry& e : entries_)
    if (past(e)) names.push_back(e.Name());
  std::erase_if(entries_, past);
  Reindex();
  return names;
}

void ZipDirectory::Clear() {
  entries_.clear();
  Reindex();
  end_ = TEndRecord{};
  offset_ = 0;
  comment_.clear();
}

int ZipDirectory::IndexOf(const std::string& zipName) const {
  const auto found = index_.find(NameKey(zipName));
  return found == index_.end() ? -1 : found->second;
}

void ZipDirectory::MoveDown(std::uint64_t after, std::uint64_t by) {
  for (TZipArcEntriesEntry& e : entries_) {
    WideValues values = Wide(e.CentralRecord);
    if (values.offset <= after) continue;
    values.offset -= std::min(values.offset, by);  // a record overlapping the one gone is damaged anyway
    SetWide(e.CentralRecord, values);
  }
  Reindex();  // a record may have lost its ZIP64 field
}

void ZipDirectory::Write(TStream& stream) {
  std::string directory;
  directory.reserve(size_);
  for (const TZipArcEntriesEntry& e : entries_) directory += ToBytes(e.CentralRecord);
  const DirectoryPlace place{static_cast<std::uint64_t>(Count()), directory.size(), offset_};
  SetClassicEnd(end_, place);
  end_.CommentLength = static_cast<std::uint16_t>(comment_.size());
  stream.Seek(offset_);
  stream.Write(directory + Zip64EndRecords(place) + ToBytes(end_) + comment_);
  stream.SetSize(stream.Position());
}

}  // namespace fernstow
