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

// The data descriptor behind an entry without a local header of its own, judged by its central
// record: 24 bytes where its sizes are 64-bit, as they would be in the descriptor.
std::uint64_t DescriptorLengthOf(const TCentralDirectoryFile& c) {
  if (!(c.Flags & kDataDescriptorFlag)) return 0;
  return c.CompressedSize == kAllOnes32 || c.UncompressedSize == kAllOnes32 ? 24 : 16;
}

}  // namespace

std::uint64_t LocalRecordSize(const TZipArcEntriesEntry& entry) {
  const TCentralDirectoryFile& c = entry.CentralRecord;
  const TLocalHeader& l = entry.LocalRecord;
  const bool ownHeader = l.Present;
  const std::uint64_t lengths = ownHeader ? std::uint64_t{l.NameLength} + l.ExtraLength
                                          : std::uint64_t{c.NameLength} + c.ExtraLength;
  const std::uint64_t descriptor = ownHeader ? entry.DescriptorLength : DescriptorLengthOf(c);
  return kLocalFixedSize + lengths + Wide(c).compressed + descriptor;
}

}  // namespace fernstow
