// Reading an archive: the end record searched backwards in widening windows, the central
// directory, the local headers; and when there is no end record, a scan of the local headers.
#include <algorithm>

#include "ZipArc.h"
#include "ZipNames.h"
#include "platform/SystemError.h"

namespace fernstow {
namespace {

constexpr std::size_t kFirstWindow = 256, kSecondWindow = 1024, kLastWindow = 65536;

// Reads a stream front to back through a buffer; past the end it gives no bytes.
class SequentialReader {
 public:
  SequentialReader(TStream& stream, std::uint64_t position) : stream_(stream), position_(position) {}
  std::string Take(std::size_t size) {
    if (buffer_.size() - at_ < size) {
      buffer_.erase(0, at_);
      at_ = 0;
      const std::string more = stream_.ReadAt(position_, std::max<std::size_t>(size - buffer_.size(), 1 << 16));
      position_ += more.size();
      buffer_ += more;
    }
    std::string bytes = buffer_.substr(at_, size);
    at_ += bytes.size();
    return bytes;
  }

 private:
  TStream& stream_;
  std::uint64_t position_;
  std::string buffer_;
  std::size_t at_ = 0;
};

std::string Padded(std::string bytes, std::size_t size) {
  bytes.resize(size, '\0');
  return bytes;
}

void Derive(TZipArcEntriesEntry& entry) {
  const TCentralDirectoryFile& r = entry.CentralRecord;
  entry.Date = FromDos({r.Time, r.Date});
  entry.IsEncrypted = (r.Flags & 0x0001) != 0;
  entry.IsFolder = (r.ExternalAttributes & 0x10) != 0;
  static constexpr TZipCompressionType kByFlags[] = {ctNormal, ctMaximum, ctFast, ctSuperFast};
  entry.CompressionType = r.Method == 8 || r.Method == 9 ? kByFlags[(r.Flags & 0x0006) >> 1] : ctUnknown;
}

bool IsSignature(std::string_view bytes, std::uint32_t signature) {
  return bytes.size() >= 4 && EndFromBytes(Padded(std::string(bytes.substr(0, 4)), kEndSize)).Signature == signature;
}

// The offset of the end record, searched from the end in windows of 256, 1,024 and 65,536
// positions; a 0x50 that does not start the signature moves the probe four bytes, since none
// of the signature's last three bytes is 0x50.
std::optional<std::uint64_t> FindEndRecord(TStream& stream) {
  const std::uint64_t size = stream.Size();
  if (size < kEndSize) return std::nullopt;
  const std::uint64_t tailStart = size > kLastWindow + 2048 ? size - kLastWindow - 2048 : 0;
  const std::string tail = stream.ReadAt(tailStart, static_cast<std::size_t>(size - tailStart));
  std::uint64_t window = std::min<std::uint64_t>(size, kFirstWindow);
  std::int64_t p = static_cast<std::int64_t>(size - kEndSize);
  std::int64_t budget = static_cast<std::int64_t>(window);
  while (p >= static_cast<std::int64_t>(tailStart)) {
    const std::string_view probe = std::string_view(tail).substr(static_cast<std::size_t>(p - tailStart), 4);
    if (probe[0] != 0x50) {
      --p, --budget;
    } else if (IsSignature(probe, kEndSignature)) {
      return static_cast<std::uint64_t>(p);
    } else {
      p -= 4, budget -= 4;
    }
    if (budget >= 0) continue;
    if (window == kFirstWindow && size >= kSecondWindow) {
      window = kSecondWindow, p = static_cast<std::int64_t>(size) - 278, budget = kSecondWindow;
    } else if (window == kSecondWindow && size >= kLastWindow) {
      window = kLastWindow, p = static_cast<std::int64_t>(size) - 1046, budget = kLastWindow;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

void TZipArcEntries::Clear() {
  entries_.clear();
  index_.clear();
  directorySize_ = 0;
}

TZipArcEntriesEntry& TZipArcEntries::Append(TCentralDirectoryFile record) {
  TZipArcEntriesEntry entry;
  entry.CentralRecord = std::move(record);
  Derive(entry);
  index_.emplace(NameKey(entry.Name()), Count());
  directorySize_ += CentralRecordSize(entry.CentralRecord);
  entries_.push_back(std::move(entry));
  return entries_.back();
}

void TZipArcEntries::Reindex() {
  index_.clear();
  directorySize_ = 0;
  for (int i = 0; i < Count(); ++i) {
    const TZipArcEntriesEntry& entry = entries_[static_cast<std::size_t>(i)];
    index_.emplace(NameKey(entry.Name()), i);
    directorySize_ += CentralRecordSize(entry.CentralRecord);
  }
}

void TZipArcEntries::ParseZip(TStream& stream) {
  isZipFile_ = false;
  Clear();
  TZipArc& arc = owner_;
  arc.badEntries_ = false;
  if (const auto at = FindEndRecord(stream)) {
    arc.endOffset_ = *at;
    arc.end_ = EndFromBytes(stream.ReadAt(*at, kEndSize));
    arc.comment_ = stream.ReadAt(*at + kEndSize, arc.end_.CommentLength);
    isZipFile_ = ReadCentralDirectory(stream);
    if (isZipFile_) CheckLocalHeaders(stream);
    return;
  }
  if (ScanLocalHeaders(stream)) {
    isZipFile_ = Count() > 0;
    arc.badEntries_ = true;
  }
}

bool TZipArcEntries::ReadCentralDirectory(TStream& stream) {
  const int count = owner_.end_.EntriesOnDisk;
  SequentialReader reader(stream, owner_.end_.DirectoryOffset);
  try {
    for (int i = 0; i < count; ++i) {
      TCentralDirectoryFile r = CentralFromBytes(Padded(reader.Take(kCentralFixedSize), kCentralFixedSize));
      r.FileName = reader.Take(r.NameLength);
      r.Extra = reader.Take(r.ExtraLength);
      r.Comment = reader.Take(r.CommentLength);
      Append(std::move(r));
      if (owner_.OnZipOpen) owner_.OnZipOpen(owner_, i, count);
    }
  } catch (const std::invalid_argument&) {  // a record that is no date: a damaged directory
    Clear();
    return false;
  }
  return Count() == count;
}

void TZipArcEntries::CheckLocalHeaders(TStream& stream) {
  for (int i = 0; i < Count(); ++i) {
    if (owner_.OnZipOpen) owner_.OnZipOpen(owner_, i, Count());
    TZipArcEntriesEntry& entry = entries_[static_cast<std::size_t>(i)];
    const std::uint64_t at = entry.CentralRecord.LocalHeaderOffset;
    TLocalFile local;
    if (IsSignature(stream.ReadAt(at, 4), kLocalSignature)) {
      local = LocalFromBytes(Padded(stream.ReadAt(at, kLocalFixedSize), kLocalFixedSize));
      local.FileName = stream.ReadAt(at + kLocalFixedSize, local.NameLength);
      local.Extra = stream.ReadAt(at + kLocalFixedSize + local.NameLength, local.ExtraLength);
      if (local.Flags & kDataDescriptorFlag) {
        // The sizes follow the data; the central record holds the same values.
        local.Crc32 = entry.CentralRecord.Crc32;
        local.CompressedSize = entry.CentralRecord.CompressedSize;
        local.UncompressedSize = entry.CentralRecord.UncompressedSize;
      }
    }
    if (local.Signature != kLocalSignature) owner_.badEntries_ = true;
    entry.LocalRecord = std::move(local);
  }
}

// Builds the directory from the local headers, front to back. The archive then ends where the
// scan stopped: a later addition writes its record there, over whatever followed.
bool TZipArcEntries::ScanLocalHeaders(TStream& stream) {
  std::uint64_t at = 0, directorySize = 0;
  bool foundAny = false;
  try {
    while (IsSignature(stream.ReadAt(at, 4), kLocalSignature)) {
      foundAny = true;
      TLocalFile local = LocalFromBytes(Padded(stream.ReadAt(at, kLocalFixedSize), kLocalFixedSize));
      local.FileName = stream.ReadAt(at + kLocalFixedSize, local.NameLength);
      local.Extra = stream.ReadAt(at + kLocalFixedSize + local.NameLength, local.ExtraLength);
      TCentralDirectoryFile r;
      r.Signature = kCentralSignature;
      r.VersionMadeBy = kVersion;
      r.VersionNeeded = local.VersionNeeded, r.Flags = local.Flags, r.Method = local.Method;
      r.Time = local.Time, r.Date = local.Date, r.Crc32 = local.Crc32;
      r.CompressedSize = local.CompressedSize, r.UncompressedSize = local.UncompressedSize;
      r.NameLength = local.NameLength, r.ExtraLength = local.ExtraLength;
      r.ExternalAttributes = !local.FileName.empty() && local.FileName.back() == '/' ? 0x10 : 0x20;
      r.LocalHeaderOffset = static_cast<std::uint32_t>(at);
      r.FileName = local.FileName, r.Extra = local.Extra;
      const std::uint64_t next = at + kLocalFixedSize + local.NameLength + local.ExtraLength + local.CompressedSize;
      Append(std::move(r)).LocalRecord = std::move(local);
      directorySize += CentralRecordSize(entries_.back().CentralRecord);
      at = next;
    }
  } catch (const std::invalid_argument&) {  // a header that is no date ends the scan
  }
  TEndRecord& end = owner_.end_;
  end = TEndRecord{};
  end.Signature = kEndSignature;
  end.EntriesOnDisk = end.TotalEntries = static_cast<std::uint16_t>(Count());
  end.DirectorySize = static_cast<std::uint32_t>(directorySize);
  end.DirectoryOffset = static_cast<std::uint32_t>(std::min<std::uint64_t>(at, stream.Size()));
  owner_.endOffset_ = end.DirectoryOffset;
  return foundAny;
}

}  // namespace fernstow
