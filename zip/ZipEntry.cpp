#include "ZipEntry.h"

#include "DosTime.h"
#include "Zip64.h"
#include "ZipNames.h"

namespace fernstow {

std::string TZipArcEntriesEntry::Name() const { return ReadName(CentralRecord.FileName, CentralRecord.Flags); }

bool Derive(TZipArcEntriesEntry& entry) {
  const TCentralDirectoryFile& r = entry.CentralRecord;
  const auto date = FromDos({r.Time, r.Date});
  if (!date) return false;
  entry.Date = *date;
  entry.IsEncrypted = (r.Flags & 0x0001) != 0;
  entry.IsFolder = (r.ExternalAttributes & 0x10) != 0;
  static constexpr TZipCompressionType kByFlags[] = {ctNormal, ctMaximum, ctFast, ctSuperFast};
  entry.CompressionType = r.Method == 8 || r.Method == 9 ? kByFlags[(r.Flags & 0x0006) >> 1] : ctUnknown;
  return true;
}

namespace {

// Whether the record's sizes are in its ZIP64 field, as a descriptor's 64-bit sizes would be.
bool SizesOverflow(const TCentralDirectoryFile& c) {
  return c.CompressedSize == kAllOnes32 || c.UncompressedSize == kAllOnes32;
}

}  // namespace

std::uint64_t LocalRecordSize(const TZipArcEntriesEntry& entry) {
  const TCentralDirectoryFile& c = entry.CentralRecord;
  const TLocalHeader& l = entry.LocalRecord;
  const bool ownHeader = l.Present;
  const std::uint64_t lengths = ownHeader ? std::uint64_t{l.NameLength} + l.ExtraLength
                                          : std::uint64_t{c.NameLength} + c.ExtraLength;
  const std::uint64_t descriptor = ownHeader ? entry.DescriptorLength : (c.Flags & kDataDescriptorFlag) ? (SizesOverflow(c) ? 24 : 16) : 0;
  return kLocalFixedSize + lengths + Wide(c).compressed + descriptor;
}

}  // namespace fernstow
