#pragma once
// One entry of an archive: its records as read or written, and what they say.
#include <cstdint>
#include <optional>
#include <string>

#include "Records.h"
#include "platform/DateTime.h"

namespace fernstow {

enum TZipCompressionType { ctNormal, ctMaximum, ctFast, ctSuperFast, ctNone, ctUnknown };

// What an entry's local header says that its central record may not: whether there is one, and
// the lengths of its name and extra field, which place the data.
struct TLocalHeader {
  bool Present = false;
  std::uint16_t NameLength = 0, ExtraLength = 0;
};

struct TZipArcEntriesEntry {
  TCentralDirectoryFile CentralRecord;
  TLocalHeader LocalRecord;
  bool IsEncrypted = false;
  bool IsFolder = false;
  platform::DateTime Date;
  TZipCompressionType CompressionType = ctUnknown;
  bool Selected = false;
  std::uint32_t DescriptorLength = 0;  // the data descriptor behind the data: 0, 12, 16, 20 or 24 bytes
  // Set on the entry an addition of a file gives when the file changed while it was read: the
  // entry holds what was read, with its own CRC and sizes.
  bool ChangedWhileRead = false;
  // The CRC of an encrypted entry's data as it was written, which the entry records as 0: known
  // in memory only, to the archive that wrote it, for reading it back.
  std::optional<std::uint32_t> DataCrc;
  std::string Name() const;  // the stored name as UTF-8
};

// Sets Date, IsEncrypted, IsFolder and CompressionType from the central record; false when its
// date and time are no calendar date and clock time.
bool Derive(TZipArcEntriesEntry& entry);

// The bytes of an entry's local record: header, name and extra field as the local header itself
// gives them, the data, and the data descriptor. An entry without a local header is sized by its
// central record.
std::uint64_t LocalRecordSize(const TZipArcEntriesEntry& entry);

}  // namespace fernstow
