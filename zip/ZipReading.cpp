// Reading an archive into a plain directory: the end record searched backwards through the
// longest comment, the central directory, the local headers; and when there is no end record, a
// scan of the local headers.
#include "ZipReading.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Zip64.h"
#include "Zip64End.h"

namespace fernstow {
namespace {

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

bool IsSignature(std::string_view bytes, std::uint32_t signature) {
  return bytes.size() >= 4 && ReadU32(bytes, 0) == signature;
}

// The offsets of the end records that may be the archive's, in the order they are tried: those
// whose comment reaches exactly to the file's end, the last first, as readers take them; then the
// others, as a file with bytes behind its comment has them, the last first. They are searched in
// one read of the last 65,557 bytes, the record and the longest comment.
std::vector<std::uint64_t> EndRecordCandidates(TStream& stream) {
  constexpr std::uint64_t kFarthest = kEndSize + 0xFFFF;
  const std::uint64_t size = stream.Size();
  const std::uint64_t start = size - std::min(size, kFarthest);
  const std::string tail = stream.ReadAt(start, static_cast<std::size_t>(size - start));
  std::vector<std::uint64_t> exact, others;
  for (std::size_t p = tail.size() < kEndSize ? 0 : tail.size() - kEndSize + 1; p-- > 0;) {
    if (ReadU32(tail, p) != kEndSignature) continue;
    const bool reachesEnd = ReadU16(tail, p + 20) == tail.size() - p - kEndSize;
    (reachesEnd ? exact : others).push_back(start + p);
  }
  exact.insert(exact.end(), others.begin(), others.end());
  return exact;
}

// The length of the data descriptor at `at` that repeats `crc` and the sizes: 16 with its
// signature, 12 without, 24 or 20 in the 64-bit form; 0 when none of them is there. Where both
// forms read (an empty entry's 64-bit sizes also read as 32-bit ones), the 64-bit form wins
// behind a header with a ZIP64 field, where it belongs, and the 32-bit form elsewhere.
std::uint32_t DescriptorLengthAt(TStream& stream, std::uint64_t at, std::uint32_t crc, const WideValues& sizes,
                                 bool zip64) {
  const std::string b = Padded(stream.ReadAt(at, 24), 24);
  const bool signed_ = ReadU32(b, 0) == kDescriptorSignature;
  const std::size_t first = signed_ ? 4 : 0;
  if (ReadU32(b, first) != crc) return 0;
  const bool narrow = ReadU32(b, first + 4) == sizes.compressed && ReadU32(b, first + 8) == sizes.uncompressed;
  const bool wide = ReadU64(b, first + 4) == sizes.compressed && ReadU64(b, first + 12) == sizes.uncompressed;
  if (wide && (zip64 || !narrow)) return signed_ ? 24 : 20;
  if (narrow) return signed_ ? 16 : 12;
  return 0;
}

struct FoundDescriptor {
  std::uint32_t crc;
  std::uint64_t compressed, uncompressed;
  std::uint32_t length;
};

bool StartsRecord(std::string_view bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return false;
  const std::uint32_t s = ReadU32(bytes, at);
  return s == kLocalSignature || s == kCentralSignature || s == kEndSignature;
}

// The descriptor at `i` of `bytes` with sizes of `sizeBytes` (4 or 8) whose compressed size is
// `distance`: with its signature, or without one when a record or the end of the file follows it.
std::optional<FoundDescriptor> DescriptorAt(std::string_view bytes, std::size_t i, std::uint64_t distance,
                                            bool fileEnds, std::size_t sizeBytes) {
  const std::size_t unsignedLength = 4 + 2 * sizeBytes;
  const auto size = [&](std::size_t at) { return sizeBytes == 8 ? ReadU64(bytes, at) : ReadU32(bytes, at); };
  const auto found = [&](std::size_t at, std::size_t length) {
    return FoundDescriptor{ReadU32(bytes, at), size(at + 4), size(at + 4 + sizeBytes),
                           static_cast<std::uint32_t>(length)};
  };
  if (i + 4 + unsignedLength <= bytes.size() && ReadU32(bytes, i) == kDescriptorSignature &&
      size(i + 8) == distance)
    return found(i + 4, 4 + unsignedLength);
  if (i + unsignedLength <= bytes.size() && size(i + 4) == distance &&
      ((fileEnds && i + unsignedLength == bytes.size()) || StartsRecord(bytes, i + unsignedLength)))
    return found(i, unsignedLength);
  return std::nullopt;
}

// The data descriptor of an entry whose sizes follow its data, searched from where the data
// begins: the first that names the distance to itself as the compressed size. Behind a header
// with a ZIP64 field its sizes are 64-bit, though a 32-bit one is taken where that is not found.
std::optional<FoundDescriptor> FindDescriptor(TStream& stream, std::uint64_t dataStart, bool zip64) {
  // Each piece is read with the 24 bytes that a 20-byte descriptor and the next signature need.
  constexpr std::size_t kPiece = 1 << 16, kOverlap = 24;
  const std::uint64_t size = stream.Size();
  for (std::uint64_t from = dataStart; from < size; from += kPiece) {
    const std::string bytes = stream.ReadAt(from, kPiece + kOverlap);
    const bool fileEnds = from + bytes.size() == size;
    for (std::size_t i = 0; i < std::min<std::size_t>(kPiece, bytes.size()); ++i) {
      const std::uint64_t distance = from + i - dataStart;
      if (!zip64 && distance > 0xFFFFFFFFu) return std::nullopt;
      if (zip64)
        if (const auto found = DescriptorAt(bytes, i, distance, fileEnds, 8)) return found;
      if (distance <= 0xFFFFFFFFu)
        if (const auto found = DescriptorAt(bytes, i, distance, fileEnds, 4)) return found;
    }
  }
  return std::nullopt;
}

// The local header at `at`, with its name and extra field; its signature is 0 when there is none,
// or when the file ends inside it.
TLocalFile ReadLocalHeader(TStream& stream, std::uint64_t at) {
  const std::string fixed = stream.ReadAt(at, kLocalFixedSize);
  if (fixed.size() < kLocalFixedSize || !IsSignature(fixed, kLocalSignature)) return TLocalFile{};
  TLocalFile local = LocalFromBytes(fixed);
  local.FileName = stream.ReadAt(at + kLocalFixedSize, local.NameLength);
  local.Extra = stream.ReadAt(at + kLocalFixedSize + local.NameLength, local.ExtraLength);
  if (local.FileName.size() < local.NameLength || local.Extra.size() < local.ExtraLength) return TLocalFile{};
  return local;
}

TLocalHeader HeaderOf(const TLocalFile& local) {
  return {local.Signature == kLocalSignature, local.NameLength, local.ExtraLength};
}

// Whether the record's 64-bit values are there and, where its ZIP64 field gives them, its data
// lies inside the file: such values are trusted no further than the file reaches.
bool Believable(const TCentralDirectoryFile& r, std::uint64_t fileSize) {
  const auto values = ReadWide(r);
  if (!values) return false;
  if (!UsesZip64(r)) return true;
  return values->offset <= fileSize && values->compressed <= fileSize - values->offset;
}

// Whether record `i` is read: one of the count given, or, past a classic count that wrapped at
// 65,536 entries, one of a further 65,536 that the directory's declared size still has room for.
bool Wanted(const DirectoryPlace& place, std::uint64_t i, std::uint64_t taken) {
  if (i < place.count) return true;
  return place.classic && ((i - place.count) % 65536 != 0 || taken < place.size);
}

// How far a central directory could be read: not at all; in part, its records running into the
// end records or not filling the size its end record gives; or whole.
enum class DirectoryRead { kUnreadable, kDamaged, kWhole };

// The central directory at `place`. The records read before a damage are kept.
DirectoryRead ReadCentralDirectory(TStream& stream, ZipDirectory& directory, const DirectoryPlace& place,
                                   const OnEntryRead& onEntry) {
  const std::uint64_t fileSize = stream.Size();
  SequentialReader reader(stream, place.offset);
  std::uint64_t taken = 0;
  for (std::uint64_t i = 0; Wanted(place, i, taken); ++i) {
    TCentralDirectoryFile r = CentralFromBytes(Padded(reader.Take(kCentralFixedSize), kCentralFixedSize));
    // Behind the count, the directory's bytes are unused unless another 65,536 records start there.
    if (i >= place.count && (i - place.count) % 65536 == 0 && r.Signature != kCentralSignature) break;
    if (r.Signature != kCentralSignature) return DirectoryRead::kUnreadable;
    const std::uint64_t end = place.offset + taken + CentralRecordSize(r);
    if (end > place.limit) return DirectoryRead::kDamaged;  // its name, extra field or comment is cut
    r.FileName = reader.Take(r.NameLength);
    r.Extra = reader.Take(r.ExtraLength);
    r.Comment = reader.Take(r.CommentLength);
    taken += CentralRecordSize(r);
    if (!Believable(r, fileSize)) return DirectoryRead::kUnreadable;
    if (!directory.Append(r)) return DirectoryRead::kUnreadable;  // a record that is no date
    if (onEntry) onEntry(static_cast<int>(i), static_cast<int>(std::max(place.count, i + 1)));
  }
  return taken == place.size ? DirectoryRead::kWhole : DirectoryRead::kDamaged;
}

struct FoundDirectory {
  ZipDirectory directory;
  bool damaged = false;
};

// The directory that the end record at `at` gives, with its comment, as far as it can be read.
DirectoryRead ReadThroughEndRecord(TStream& stream, std::uint64_t at, ZipDirectory& directory,
                                   const OnEntryRead& onEntry) {
  directory.End() = EndFromBytes(stream.ReadAt(at, kEndSize));
  const auto place = ReadDirectoryPlace(stream, at, directory.End());
  if (!place) return DirectoryRead::kUnreadable;
  directory.SetOffset(place->offset);
  const DirectoryRead read = ReadCentralDirectory(stream, directory, *place, onEntry);
  if (read != DirectoryRead::kUnreadable)
    directory.SetComment(stream.ReadAt(at + kEndSize, directory.End().CommentLength));
  return read;
}

// The directory of the first end record of `ends` whose directory reads whole; failing that, of the
// first whose directory reads in part; nullopt when none can be read. A signature inside a
// comment is so passed over for the true end record. The records read for end records passed
// over stop at as many as the file can hold, so that a file made of end records that each name a
// long directory is not read through again and again.
std::optional<FoundDirectory> ReadFirstDirectory(TStream& stream, const std::vector<std::uint64_t>& ends,
                                                 const OnEntryRead& onEntry) {
  const std::uint64_t most = stream.Size() / kCentralFixedSize;
  std::uint64_t passedOver = 0;
  std::optional<FoundDirectory> damaged;
  for (const std::uint64_t at : ends) {
    if (passedOver > most) break;
    ZipDirectory directory;
    const DirectoryRead read = ReadThroughEndRecord(stream, at, directory, onEntry);
    if (read == DirectoryRead::kWhole) return FoundDirectory{std::move(directory), false};
    passedOver += static_cast<std::uint64_t>(directory.Count());
    if (read == DirectoryRead::kDamaged && !damaged) damaged = FoundDirectory{std::move(directory), true};
  }
  return damaged;
}

// Each entry's local header, and the length of its data descriptor; false when an entry has no
// local header. Sets `appendable` false where a descriptor's true length is unknown.
bool CheckLocalHeaders(TStream& stream, ZipDirectory& directory, const OnEntryRead& onEntry, bool& appendable) {
  bool allThere = true;
  for (int i = 0; i < directory.Count(); ++i) {
    if (onEntry) onEntry(i, directory.Count());
    const TCentralDirectoryFile c = directory[i].CentralRecord;
    const WideValues wide = Wide(c);
    const TLocalFile local = ReadLocalHeader(stream, wide.offset);
    std::uint32_t descriptor = 0;
    if (local.Signature == kLocalSignature && (local.Flags & kDataDescriptorFlag)) {
      // The sizes follow the data; the central record holds the same values.
      const std::uint64_t dataEnd = wide.offset + kLocalFixedSize + local.NameLength + local.ExtraLength + wide.compressed;
      descriptor = DescriptorLengthAt(stream, dataEnd, c.Crc32, wide, HasZip64Field(local));
      // Without the descriptor's true length the entry cannot be moved: nothing is written then.
      if (descriptor == 0) appendable = false;
    }
    if (local.Signature != kLocalSignature) allThere = false;
    directory.SetLocal(i, HeaderOf(local), descriptor);
  }
  return allThere;
}

// The central record that the scanned local header at `at` stands for, its sizes given whole.
TCentralDirectoryFile CentralRecordOf(const TLocalFile& local, const WideValues& sizes, std::uint64_t at) {
  TCentralDirectoryFile r;
  r.Signature = kCentralSignature;
  r.VersionMadeBy = kVersion;
  r.VersionNeeded = local.VersionNeeded, r.Flags = local.Flags, r.Method = local.Method;
  r.Time = local.Time, r.Date = local.Date, r.Crc32 = local.Crc32;
  r.NameLength = local.NameLength;
  r.ExternalAttributes = !local.FileName.empty() && local.FileName.back() == '/' ? 0x10 : 0x20;
  r.FileName = local.FileName, r.Extra = local.Extra;
  SetWide(r, {sizes.uncompressed, sizes.compressed, at});
  return r;
}

// Builds the directory from the local headers, front to back; true when one was found. The
// archive then ends where the scan stopped: a later addition writes its record there. That is
// only allowed when nothing but a central directory or the end of the file follows, so that
// nothing unread is overwritten.
bool ScanLocalHeaders(TStream& stream, ZipDirectory& directory, bool& appendable) {
  std::uint64_t at = 0;
  bool foundAny = false, clean = false;
  for (;;) {
    TLocalFile local = ReadLocalHeader(stream, at);
    if (local.Signature != kLocalSignature) {
      const std::string next = stream.ReadAt(at, 4);
      clean = next.empty() || IsSignature(next, kCentralSignature);
      break;
    }
    foundAny = true;
    const std::uint64_t dataStart = at + kLocalFixedSize + local.NameLength + local.ExtraLength;
    std::uint32_t descriptor = 0;
    std::optional<WideValues> sizes;
    if (local.Flags & kDataDescriptorFlag) {
      const auto found = FindDescriptor(stream, dataStart, HasZip64Field(local));
      if (!found) break;  // the entry's end is unknown: it and all after it stay unread
      local.Crc32 = found->crc, descriptor = found->length;
      sizes = WideValues{found->uncompressed, found->compressed, 0};
    } else {
      sizes = ReadLocalWide(local);
      if (!sizes) break;  // sizes in a ZIP64 field that is not there
    }
    const std::uint64_t room = stream.Size() - dataStart;
    if (descriptor > room || sizes->compressed > room - descriptor) break;  // the file ends inside the data
    // A header that leaves its central record no room for a ZIP64 field, or is no date, ends the scan.
    if (!WideFits(local.Extra, {sizes->uncompressed, sizes->compressed, at})) break;
    if (!directory.Append(CentralRecordOf(local, *sizes, at))) break;
    directory.SetLocal(directory.Count() - 1, HeaderOf(local), descriptor);
    at = dataStart + sizes->compressed + descriptor;
  }
  appendable = clean;
  directory.End() = TEndRecord{};
  directory.SetOffset(std::min<std::uint64_t>(at, stream.Size()));
  return foundAny;
}

}  // namespace

ArchiveRead ReadArchive(TStream& stream, const OnEntryRead& onEntry) {
  ArchiveRead read;
  ZipDirectory& directory = read.directory;
  if (const std::vector<std::uint64_t> ends = EndRecordCandidates(stream); !ends.empty()) {
    std::optional<FoundDirectory> found = ReadFirstDirectory(stream, ends, onEntry);
    if (!found) return read;  // an end record whose directory cannot be read: no scan
    directory = std::move(found->directory);
    read.isZipFile = true;
    // Whatever its records did not reach may be more of the archive: nothing is written over it.
    read.damagedDirectory = found->damaged;
    read.appendable = !found->damaged;
    read.badEntries = !CheckLocalHeaders(stream, directory, onEntry, read.appendable) || found->damaged;
    return read;
  }
  if (ScanLocalHeaders(stream, directory, read.appendable)) {
    read.isZipFile = directory.Count() > 0;
    read.badEntries = read.foundByScan = true;
  }
  return read;
}

}  // namespace fernstow
