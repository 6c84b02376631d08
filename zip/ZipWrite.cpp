// Adding entries in place: each local record goes where the central directory began, and the
// directory and end record are written again after it.
#include <algorithm>
#include <utility>

#include "AesEntry.h"
#include "DosTime.h"
#include "Zip64.h"
#include "ZipArc.h"
#include "ZipNames.h"
#include "platform/PathStyle.h"
#include "text/PathText.h"
#include "lang/English.h"

namespace fernstow {

int ZlibLevel(TZipCompressionType type) {
  switch (type) {
    case ctMaximum: return 9;
    case ctFast:
    case ctSuperFast: return 1;
    case ctNone: return 0;
    default: return -1;
  }
}

namespace {

// Readers such as unzip convert the names of MS-DOS entries from the OEM code page whatever the
// UTF-8 flag says, so an entry with a UTF-8 name and DOS attributes says it was made on NTFS,
// whose attributes are the same.
std::uint16_t VersionMadeBy(std::uint16_t flags) {
  const bool utf8OnDos = platform::kArchiveHost == kDosHost && (flags & kUtf8NameFlag);
  const unsigned host = utf8OnDos ? kNtfsHost : platform::kArchiveHost;
  return static_cast<std::uint16_t>(host << 8 | kVersion);
}

// A folder entry's attributes: the DOS folder bit, and on Unix hosts drwxr-xr-x above it.
std::uint32_t FolderAttributes() { return platform::kArchivesHoldUnixModes ? (040755u << 16) | 0x10 : 0x10; }

// A new entry's local record, its CRC and sizes still to come: with room for 64-bit sizes when
// `length` bytes of input may reach the 32-bit limit.
TLocalFile NewLocalRecord(const StoredName& stored, std::uint16_t method, const platform::DateTime& date,
                          std::uint64_t length) {
  TLocalFile local;
  local.Signature = kLocalSignature;
  local.VersionNeeded = kVersion;
  local.Flags = stored.flags;
  local.Method = method;
  const DosDateTime dos = ToDos(date);
  local.Time = dos.time, local.Date = dos.date;
  local.NameLength = static_cast<std::uint16_t>(stored.bytes.size());
  local.FileName = stored.bytes;
  if (LocalNeedsZip64(length)) MakeLocalZip64(local);
  return local;
}

// The central record that goes with a written local record.
TCentralDirectoryFile CentralRecordFor(const TLocalFile& local, const DataSizes& sizes, std::uint32_t attr,
                                       std::uint64_t offset) {
  TCentralDirectoryFile r;
  r.Signature = kCentralSignature;
  r.VersionMadeBy = VersionMadeBy(local.Flags);
  r.VersionNeeded = local.VersionNeeded;  // 45 where the local header made room for 64-bit sizes
  r.Flags = local.Flags, r.Method = local.Method, r.Time = local.Time, r.Date = local.Date;
  r.Crc32 = local.Crc32;
  r.NameLength = local.NameLength;
  r.ExternalAttributes = attr;
  r.FileName = local.FileName;
  r.Extra = AesFieldOf(local.Extra);  // the central record repeats how the data is encrypted
  SetWide(r, {sizes.uncompressed, sizes.compressed, offset});
  return r;
}

// What follows the last separator (or, with drives, colon) of a name.
std::string LastComponent(const std::string& name) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (name[i] == '/' || IsPathBreak(name[i])) start = i + 1;
  return name.substr(start);
}

}  // namespace

TZipArcEntriesEntry TZipArc::Add(const std::string& name, std::uint32_t attr, const platform::DateTime& date,
                                 const EntrySource& source) {
  RequireWritable();
  if (StoreFolders && StoreRelativePath) AddFolders(name);
  TZipArcEntriesEntry entry = FastAdd(name, attr, date, source);
  if (OnAddItem) OnAddItem(*this, name);
  return entry;
}

// The folder entries of `name`'s folders that are not there yet, outermost first: looked up
// like names when names are replaced, else by their exact names.
void TZipArc::AddFolders(const std::string& name) {
  const std::string zipName = ToZipName(name);
  TMemoryStream empty;
  const platform::DateTime now = FolderTime();
  for (const std::string& prefix : FolderEntriesOf(zipName)) {
    const bool there = ReplaceSameName ? directory_.IndexOf(prefix) >= 0 : directory_.HasFolder(prefix);
    if (!there) FastAdd(prefix, FolderAttributes(), now, EntrySource{.stream = &empty});
  }
}

void TZipArc::CheckRoom(const std::string& zipName, std::size_t nameSize) const {
  // A damaged end record may name a directory past the end; adding there would grow the file by gigabytes.
  if (directory_.Offset() > stream_->Size()) throw EZipError(en::kDirectoryBeyondEnd);
  if (nameSize > 0xFFFF) throw EZipError(en::NameTooLong(zipName));
}

TZipArcEntriesEntry TZipArc::FastAdd(const std::string& name, std::uint32_t attr, const platform::DateTime& date,
                                     const EntrySource& source) {
  const std::string zipName = ToZipName(StoreRelativePath ? name : LastComponent(name));
  const StoredName stored = StoreName(zipName, Utf8Names);
  const std::uint64_t length = source.Length();
  CheckRoom(zipName, stored.bytes.size());  // before a replaced entry goes: a refusal changes nothing
  if (const int old = ReplaceSameName ? directory_.IndexOf(zipName) : -1; old >= 0) {
    const bool batch = std::exchange(changeBatch_, true);
    struct Restore {
      TZipArc& arc;
      bool batch;
      ~Restore() { arc.changeBatch_ = batch; }
    } restore{*this, batch};
    Remove(old);
  }
  const std::uint64_t offset = directory_.Offset();
  TLocalFile local = NewLocalRecord(stored, source.stored ? 0 : length > 0 ? 8 : 0, date, length);
  DataSizes sizes;
  try {
    sizes = writer_.Write(*stream_, offset, local, source, length, ZlibLevel(compressionType_),
                  [this](std::uint64_t consumed, std::uint64_t total) {
                    if (OnCompressFile) OnCompressFile(*this, static_cast<std::int64_t>(consumed), static_cast<std::int64_t>(total));
                  },
                  [this] {
                    if (OnBusy) OnBusy(*this);
                  });
  } catch (...) {
    directoryPending_ = true;
    Salvage();  // cut back behind the last complete entry, which stays a complete archive
    throw;
  }
  const std::uint64_t end = offset + kLocalFixedSize + local.NameLength + local.ExtraLength + sizes.compressed;
  // A date that made no DOS date: the entry is given up, the archive stays whole.
  if (!directory_.Append(CentralRecordFor(local, sizes, attr, offset))) {
    directoryPending_ = true;
    Salvage();
    throw EZipError(en::NoDosDate(zipName));
  }
  const int index = directory_.Count() - 1;
  directory_.SetLocal(index, {true, local.NameLength, local.ExtraLength}, 0);
  if (local.Method == kAesMethod) directory_.SetDataCrc(index, sizes.crc);
  directory_.SetOffset(end);
  if (openBatches_ > 0) directoryPending_ = true;
  else WriteDirectory();
  if (!changeBatch_) ZipChange(zcAdded);
  return directory_[index];
}

void TZipArc::Remove(int index) {
  RequireWritable();
  const TZipArcEntriesEntry gone = directory_[index];
  directory_.Erase(index);
  if (SaveMethod == FastSave && directory_.Count() > 0) CloseGap(gone);
  else RebuildInPlace();
  if (!changeBatch_) ZipChange(zcRemoved);
}

// Moves the local records behind a removed one down over it and writes the directory again.
void TZipArc::CloseGap(const TZipArcEntriesEntry& gone) {
  const std::uint64_t at = Wide(gone.CentralRecord).offset, size = LocalRecordSize(gone);
  const std::uint64_t directory = directory_.Offset();
  if (size <= directory && at <= directory - size) {  // a hostile offset may not wrap around
    CopyRange(*stream_, at + size, directory - at - size, *stream_, at);
    directory_.MoveDown(at, size);
    directory_.SetOffset(directory - size);
  }
  WriteDirectory();
}

}  // namespace fernstow
