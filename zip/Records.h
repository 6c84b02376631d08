#pragma once
// The records of a ZIP file: local header, central directory header, end of central directory,
// and the ZIP64 end record and its locator.
// All numbers are little-endian on disk.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fernstow {

inline constexpr std::uint32_t kLocalSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralSignature = 0x02014B50;
inline constexpr std::uint32_t kEndSignature = 0x06054B50;
inline constexpr std::size_t kLocalFixedSize = 30;
inline constexpr std::size_t kCentralFixedSize = 46;
inline constexpr std::size_t kEndSize = 22;
inline constexpr std::uint16_t kVersion = 20;
inline constexpr std::uint16_t kZip64Version = 45;
inline constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
inline constexpr std::size_t kZip64EndSize = 56;
inline constexpr std::size_t kZip64LocatorSize = 20;
inline constexpr std::uint16_t kUtf8NameFlag = 0x0800;
// Hosts of "version made by": attributes of MS-DOS and of Windows NTFS.
inline constexpr unsigned kDosHost = 0;
inline constexpr unsigned kNtfsHost = 10;
inline constexpr std::uint16_t kDataDescriptorFlag = 0x0008;

struct TLocalFile {
  std::uint32_t Signature = 0;
  std::uint16_t VersionNeeded = 0, Flags = 0, Method = 0, Time = 0, Date = 0;
  std::uint32_t Crc32 = 0, CompressedSize = 0, UncompressedSize = 0;
  std::uint16_t NameLength = 0, ExtraLength = 0;
  std::string FileName, Extra;
  std::string Data;  // filled only while a whole record is copied
};

struct TCentralDirectoryFile {
  std::uint32_t Signature = 0;
  std::uint16_t VersionMadeBy = 0, VersionNeeded = 0, Flags = 0, Method = 0, Time = 0, Date = 0;
  std::uint32_t Crc32 = 0, CompressedSize = 0, UncompressedSize = 0;
  std::uint16_t NameLength = 0, ExtraLength = 0, CommentLength = 0, DiskStart = 0, InternalAttributes = 0;
  std::uint32_t ExternalAttributes = 0, LocalHeaderOffset = 0;
  std::string FileName, Extra, Comment;
};

struct TEndRecord {
  std::uint32_t Signature = 0;
  std::uint16_t ThisDisk = 0, DirectoryDisk = 0, EntriesOnDisk = 0, TotalEntries = 0;
  std::uint32_t DirectorySize = 0, DirectoryOffset = 0;
  std::uint16_t CommentLength = 0;
};

struct TZip64EndRecord {
  std::uint32_t Signature = 0;
  std::uint64_t RecordSize = 0;  // the bytes after this field
  std::uint16_t VersionMadeBy = 0, VersionNeeded = 0;
  std::uint32_t ThisDisk = 0, DirectoryDisk = 0;
  std::uint64_t EntriesOnDisk = 0, TotalEntries = 0, DirectorySize = 0, DirectoryOffset = 0;
};

struct TZip64Locator {
  std::uint32_t Signature = 0, EndDisk = 0;
  std::uint64_t EndOffset = 0;
  std::uint32_t TotalDisks = 0;
};

inline constexpr std::uint32_t kDescriptorSignature = 0x08074B50;

// The little-endian 16-, 32- or 64-bit number at `at` of `bytes`, which must hold it.
std::uint16_t ReadU16(std::string_view bytes, std::size_t at);
std::uint32_t ReadU32(std::string_view bytes, std::size_t at);
std::uint64_t ReadU64(std::string_view bytes, std::size_t at);
// `value` in little-endian order behind `bytes`.
void AppendU16(std::string& bytes, std::uint16_t value);
void AppendU64(std::string& bytes, std::uint64_t value);

// Where one field of an extra field lies, its 4-byte header included.
struct ExtraPlace {
  std::size_t at = 0, size = 0;
};
// The field with header `id` in `extra`; nullopt when there is none or the fields are cut short.
std::optional<ExtraPlace> FindExtraField(std::string_view extra, std::uint16_t id);
inline constexpr std::size_t kExtraHeaderSize = 4;

// The fixed part of each record from its bytes (which must be long enough), and back.
TLocalFile LocalFromBytes(std::string_view fixed);
TCentralDirectoryFile CentralFromBytes(std::string_view fixed);
TEndRecord EndFromBytes(std::string_view fixed);
TZip64EndRecord Zip64EndFromBytes(std::string_view fixed);
TZip64Locator LocatorFromBytes(std::string_view fixed);
// A whole central record from its bytes: a name, extra field or comment that the bytes cut short
// is kept as far as they go.
TCentralDirectoryFile WholeCentralFromBytes(std::string_view record);
// The whole record: fixed part, then name, extra field (and comment).
std::string ToBytes(const TLocalFile& r);
std::string ToBytes(const TCentralDirectoryFile& r);
std::string ToBytes(const TEndRecord& r);
std::string ToBytes(const TZip64EndRecord& r);
std::string ToBytes(const TZip64Locator& r);

// The bytes of a central record with its name, extra field and comment.
std::uint64_t CentralRecordSize(const TCentralDirectoryFile& r);

}  // namespace fernstow
