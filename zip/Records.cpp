#include "Records.h"

#include <type_traits>
#include <utility>

namespace fernstow {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  void operator()(T& value) {
    value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
      value |= static_cast<T>(static_cast<T>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i));
    at_ += sizeof(T);
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

class Writer {
 public:
  template <typename T>
  void operator()(T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Each record's fixed fields in their order on disk, for reading and writing alike.
template <typename R, typename F>
void Fields(R& r, F&& f) {
  if constexpr (std::is_same_v<std::remove_const_t<R>, TLocalFile>) {
    f(r.Signature), f(r.VersionNeeded), f(r.Flags), f(r.Method), f(r.Time), f(r.Date), f(r.Crc32);
    f(r.CompressedSize), f(r.UncompressedSize), f(r.NameLength), f(r.ExtraLength);
  } else if constexpr (std::is_same_v<std::remove_const_t<R>, TCentralDirectoryFile>) {
    f(r.Signature), f(r.VersionMadeBy), f(r.VersionNeeded), f(r.Flags), f(r.Method), f(r.Time), f(r.Date);
    f(r.Crc32), f(r.CompressedSize), f(r.UncompressedSize), f(r.NameLength), f(r.ExtraLength);
    f(r.CommentLength), f(r.DiskStart), f(r.InternalAttributes), f(r.ExternalAttributes), f(r.LocalHeaderOffset);
  } else if constexpr (std::is_same_v<std::remove_const_t<R>, TEndRecord>) {
    f(r.Signature), f(r.ThisDisk), f(r.DirectoryDisk), f(r.EntriesOnDisk), f(r.TotalEntries);
    f(r.DirectorySize), f(r.DirectoryOffset), f(r.CommentLength);
  } else if constexpr (std::is_same_v<std::remove_const_t<R>, TZip64EndRecord>) {
    f(r.Signature), f(r.RecordSize), f(r.VersionMadeBy), f(r.VersionNeeded), f(r.ThisDisk), f(r.DirectoryDisk);
    f(r.EntriesOnDisk), f(r.TotalEntries), f(r.DirectorySize), f(r.DirectoryOffset);
  } else {
    f(r.Signature), f(r.EndDisk), f(r.EndOffset), f(r.TotalDisks);
  }
}

template <typename R>
R FromBytes(std::string_view fixed) {
  R r;
  Fields(r, Reader(fixed));
  return r;
}

template <typename R>
std::string FixedBytes(const R& r) {
  Writer w;
  Fields(r, [&](auto value) { w(value); });
  return w.Take();
}

template <typename T>
T ReadNumber(std::string_view bytes, std::size_t at) {
  T value = 0;
  Reader(bytes.substr(at, sizeof(T)))(value);
  return value;
}

template <typename T>
std::string AppendedNumber(T value) {
  Writer w;
  w(value);
  return w.Take();
}

}  // namespace

std::uint16_t ReadU16(std::string_view bytes, std::size_t at) { return ReadNumber<std::uint16_t>(bytes, at); }
std::uint32_t ReadU32(std::string_view bytes, std::size_t at) { return ReadNumber<std::uint32_t>(bytes, at); }
std::uint64_t ReadU64(std::string_view bytes, std::size_t at) { return ReadNumber<std::uint64_t>(bytes, at); }

void AppendU16(std::string& bytes, std::uint16_t value) { bytes += AppendedNumber(value); }
void AppendU64(std::string& bytes, std::uint64_t value) { bytes += AppendedNumber(value); }

std::optional<ExtraPlace> FindExtraField(std::string_view extra, std::uint16_t id) {
  for (std::size_t at = 0; at + kExtraHeaderSize <= extra.size();) {
    const std::size_t size = kExtraHeaderSize + ReadU16(extra, at + 2);
    if (at + size > extra.size()) return std::nullopt;
    if (ReadU16(extra, at) == id) return ExtraPlace{at, size};
    at += size;
  }
  return std::nullopt;
}

TLocalFile LocalFromBytes(std::string_view fixed) { return FromBytes<TLocalFile>(fixed); }
TCentralDirectoryFile CentralFromBytes(std::string_view fixed) { return FromBytes<TCentralDirectoryFile>(fixed); }
TEndRecord EndFromBytes(std::string_view fixed) { return FromBytes<TEndRecord>(fixed); }
TZip64EndRecord Zip64EndFromBytes(std::string_view fixed) { return FromBytes<TZip64EndRecord>(fixed); }
TZip64Locator LocatorFromBytes(std::string_view fixed) { return FromBytes<TZip64Locator>(fixed); }

TCentralDirectoryFile WholeCentralFromBytes(std::string_view record) {
  TCentralDirectoryFile r = CentralFromBytes(record);
  std::string_view rest = record.substr(kCentralFixedSize);
  for (auto [field, length] : {std::pair{&r.FileName, r.NameLength}, {&r.Extra, r.ExtraLength}, {&r.Comment, r.CommentLength}}) {
    *field = rest.substr(0, length);
    rest.remove_prefix(field->size());
  }
  return r;
}

std::string ToBytes(const TLocalFile& r) { return FixedBytes(r) + r.FileName + r.Extra; }
std::string ToBytes(const TCentralDirectoryFile& r) { return FixedBytes(r) + r.FileName + r.Extra + r.Comment; }
std::string ToBytes(const TEndRecord& r) { return FixedBytes(r); }
std::string ToBytes(const TZip64EndRecord& r) { return FixedBytes(r); }
std::string ToBytes(const TZip64Locator& r) { return FixedBytes(r); }

std::uint64_t CentralRecordSize(const TCentralDirectoryFile& r) {
  return kCentralFixedSize + r.NameLength + r.ExtraLength + r.CommentLength;
}

}  // namespace fernstow
