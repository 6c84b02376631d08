#include "ZipDirectory.h"

#include <algorithm>

#include "Zip64.h"
#include "Zip64End.h"
#include "ZipNames.h"

namespace fernstow {

TCentralDirectoryFile ZipDirectory::Record(int index) const {
  return WholeCentralFromBytes(records_.At(slots_[static_cast<std::size_t>(index)].place));
}

TZipArcEntriesEntry ZipDirectory::operator[](int index) const {
  const Slot& slot = slots_[static_cast<std::size_t>(index)];
  TZipArcEntriesEntry entry;
  entry.CentralRecord = Record(index);
  Derive(entry);  // checked when the record came
  entry.LocalRecord = {slot.local, slot.localName, slot.localExtra};
  entry.DescriptorLength = slot.descriptor;
  if (slot.crcKnown) entry.DataCrc = slot.dataCrc;
  return entry;
}

// Keeps the record's bytes, and its name where lookups need it.
void ZipDirectory::Keep(const TCentralDirectoryFile& record, Slot slot) {
  const std::string name = ReadName(record.FileName, record.Flags);
  if (index_) index_->emplace(NameKey(name), Count());
  if (name.ends_with('/')) folders_.insert(name);
  slot.place = records_.Add(ToBytes(record));
  slots_.push_back(slot);
}

bool ZipDirectory::Append(const TCentralDirectoryFile& record) {
  TZipArcEntriesEntry entry;
  entry.CentralRecord = record;
  if (!Derive(entry)) return false;
  Keep(record, Slot{});
  return true;
}

void ZipDirectory::SetLocal(int index, const TLocalHeader& local, std::uint32_t descriptorLength) {
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  slot.local = local.Present, slot.localName = local.NameLength, slot.localExtra = local.ExtraLength;
  slot.descriptor = static_cast<std::uint8_t>(descriptorLength);
}

void ZipDirectory::SetDataCrc(int index, std::uint32_t crc) {
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  slot.crcKnown = true, slot.dataCrc = crc;
}

void ZipDirectory::Refill(const std::function<bool(int index, TCentralDirectoryFile& record)>& keep) {
  RecordStore records = std::move(records_);
  std::deque<Slot> slots = std::move(slots_);
  records_ = RecordStore{}, slots_.clear(), index_.reset(), folders_.clear();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    TCentralDirectoryFile record = WholeCentralFromBytes(records.At(slots[i].place));
    if (keep(static_cast<int>(i), record)) Keep(record, slots[i]);
  }
}

void ZipDirectory::Erase(int index) {
  Refill([index](int i, TCentralDirectoryFile&) { return i != index; });
}

std::vector<std::string> ZipDirectory::DropFrom(std::uint64_t offset) {
  std::vector<std::string> names;
  Refill([&](int, TCentralDirectoryFile& r) {
    if (Wide(r).offset < offset) return true;
    names.push_back(ReadName(r.FileName, r.Flags));
    return false;
  });
  return names;
}

void ZipDirectory::Clear() {
  Refill([](int, TCentralDirectoryFile&) { return false; });
  end_ = TEndRecord{};
  offset_ = 0;
  comment_.clear();
}

int ZipDirectory::IndexOf(const std::string& zipName) const {
  if (!index_) {
    index_.emplace();
    for (int i = 0; i < Count(); ++i) {
      const TCentralDirectoryFile r = Record(i);
      index_->emplace(NameKey(ReadName(r.FileName, r.Flags)), i);
    }
  }
  const auto found = index_->find(NameKey(zipName));
  return found == index_->end() ? -1 : found->second;
}

// A record may lose its ZIP64 field here, and so change its length.
void ZipDirectory::MoveDown(std::uint64_t after, std::uint64_t by) {
  Refill([&](int, TCentralDirectoryFile& r) {
    WideValues values = Wide(r);
    if (values.offset <= after) return true;
    values.offset -= std::min(values.offset, by);  // a record overlapping the one gone is damaged anyway
    SetWide(r, values);
    return true;
  });
}

void ZipDirectory::Relocate(const std::vector<std::uint64_t>& offsets) {
  Refill([&](int i, TCentralDirectoryFile& r) {
    WideValues values = Wide(r);
    values.offset = offsets[static_cast<std::size_t>(i)];
    SetWide(r, values);
    return true;
  });
}

void ZipDirectory::Write(TStream& stream) {
  const DirectoryPlace place{static_cast<std::uint64_t>(Count()), records_.Size(), offset_};
  SetClassicEnd(end_, place);
  end_.CommentLength = static_cast<std::uint16_t>(comment_.size());
  stream.Seek(offset_);
  records_.WriteTo(stream);
  stream.Write(Zip64EndRecords(place) + ToBytes(end_) + comment_);
  stream.SetSize(stream.Position());
}

}  // namespace fernstow
