// Adding entries in place: each local record goes where the central directory began, and the
// directory and end record are written again after it.
#include <algorithm>
#include <memory>
#include <utility>

#include "Crc32.h"
#include "ZipArc.h"
#include "ZipNames.h"
#include "core/PathText.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"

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

constexpr std::uint64_t kLargest32 = 0xFFFFFFFFu;
constexpr int kMostEntries = 0xFFFF;

std::uint16_t VersionMadeBy() { return static_cast<std::uint16_t>(platform::kArchiveHost << 8 | kVersion); }

// A folder entry's attributes: the DOS folder bit, and on Unix hosts drwxr-xr-x above it.
std::uint32_t FolderAttributes() { return platform::kArchivesHoldUnixModes ? (040755u << 16) | 0x10 : 0x10; }

// A file's external attributes: its DOS attributes, and on Unix hosts its mode above them.
std::uint32_t FileAttributes(const platform::FileInfo& info) {
  return (platform::kArchivesHoldUnixModes ? info.unixMode << 16 : 0) | (info.attributes & 0xFFFF);
}

// A symbolic link's: the Unix link type with every permission, as links carry none of their own.
constexpr std::uint32_t kLinkAttributes = (0120777u << 16) | platform::attr::kArchive;

// The local record's CRC and sizes once the data is known; a file that became empty is stored.
void Settle(TLocalFile& local, const DeflateResult& r) {
  local.Crc32 = r.crc;
  local.CompressedSize = static_cast<std::uint32_t>(r.written);
  local.UncompressedSize = static_cast<std::uint32_t>(r.read);
  if (r.read == 0) local.Method = 0, local.Crc32 = 0, local.CompressedSize = 0;
}

// A new entry's local record, its CRC and sizes still to come.
TLocalFile NewLocalRecord(const StoredName& stored, std::uint16_t method, const platform::DateTime& date) {
  TLocalFile local;
  local.Signature = kLocalSignature;
  local.VersionNeeded = kVersion;
  local.Flags = stored.flags;
  local.Method = method;
  const DosDateTime dos = ToDos(date);
  local.Time = dos.time, local.Date = dos.date;
  local.NameLength = static_cast<std::uint16_t>(stored.bytes.size());
  local.FileName = stored.bytes;
  return local;
}

// The central record that goes with a written local record.
TCentralDirectoryFile CentralRecordFor(const TLocalFile& local, std::uint32_t attr, std::uint64_t offset) {
  TCentralDirectoryFile r;
  r.Signature = kCentralSignature;
  r.VersionMadeBy = VersionMadeBy();
  r.VersionNeeded = kVersion;
  r.Flags = local.Flags, r.Method = local.Method, r.Time = local.Time, r.Date = local.Date;
  r.Crc32 = local.Crc32, r.CompressedSize = local.CompressedSize, r.UncompressedSize = local.UncompressedSize;
  r.NameLength = local.NameLength;
  r.ExternalAttributes = attr;
  r.LocalHeaderOffset = static_cast<std::uint32_t>(offset);
  r.FileName = local.FileName;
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

std::uint64_t TZipArcEntries::EntrySource::Length() const {
  if (prepared) return prepared->length;
  if (stored) return stored->size();
  return stream->Size() - std::min(stream->Size(), stream->Position());
}

TZipArcEntriesEntry* TZipArcEntries::AddFile(const std::string& fileName, const std::string& newName) {
  owner_.RequireWritable();  // before the file is looked for: no archive, no lookup
  std::optional<platform::File> file = platform::OpenToRead(fileName);
  if (!file) return nullptr;  // vanished since it was listed
  return &AddOpenFile(newName, std::move(*file));
}

TZipArcEntriesEntry& TZipArcEntries::AddOpenFile(const std::string& newName, platform::File file) {
  const platform::FileInfo info = file.Info();  // the time and attributes of the very bytes read
  TFileStream stream(std::move(file));
  return Add(newName, FileAttributes(info), info.lastWrite, EntrySource{.stream = &stream});
}

TZipArcEntriesEntry& TZipArcEntries::AddPrepared(const std::string& newName, const TPreparedData& data) {
  return Add(newName, FileAttributes(data.info), data.info.lastWrite, EntrySource{.prepared = &data});
}

TZipArcEntriesEntry& TZipArcEntries::AddLink(const std::string& name, const platform::LinkInfo& link) {
  return Add(name, kLinkAttributes, link.lastWrite, EntrySource{.stored = &link.target});
}

TZipArcEntriesEntry& TZipArcEntries::AddStream(const std::string& name, std::uint32_t attr, TStream& stream,
                                               const platform::DateTime& date) {
  return Add(name, attr, date, EntrySource{.stream = &stream});
}

TZipArcEntriesEntry& TZipArcEntries::Add(const std::string& name, std::uint32_t attr, const platform::DateTime& date,
                                         const EntrySource& source) {
  owner_.RequireWritable();
  if (owner_.StoreFolders && owner_.StoreRelativePath) AddFolder(name);
  TZipArcEntriesEntry& entry = FastAdd(name, attr, date, source);
  const int index = static_cast<int>(&entry - entries_.data());
  if (owner_.OnAddItem) owner_.OnAddItem(owner_, name);
  return entries_[static_cast<std::size_t>(index)];
}

void TZipArcEntries::AddFolder(const std::string& name) {
  const std::string zipName = ToZipName(name);
  TMemoryStream empty;
  const platform::DateTime now = owner_.FolderTime();
  for (std::size_t at = zipName.find('/'); at != std::string::npos; at = zipName.find('/', at + 1)) {
    const std::string prefix = zipName.substr(0, at + 1);
    if (!HasFolder(prefix)) FastAdd(prefix, FolderAttributes(), now, EntrySource{.stream = &empty});
  }
}

// Whether the folder entry `prefix` is there: by the lookup of names when names are replaced,
// else by its exact name.
bool TZipArcEntries::HasFolder(const std::string& prefix) {
  if (owner_.ReplaceSameName) return IndexOf(prefix) >= 0;
  return folders_.contains(prefix);
}

int TZipArcEntries::IndexOf(const std::string& name) const {
  const auto found = index_.find(NameKey(ToZipName(name)));
  return found == index_.end() ? -1 : found->second;
}

void TZipArcEntries::CheckRoom(const std::string& zipName, std::size_t nameSize, std::uint64_t length) const {
  const std::uint64_t end = owner_.end_.DirectoryOffset + kLocalFixedSize + nameSize + DeflateBound(length) +
                            directorySize_ + kCentralFixedSize + nameSize + kEndSize + owner_.comment_.size();
  // A damaged end record may name a directory past the end; adding there would grow the file by gigabytes.
  if (owner_.end_.DirectoryOffset > owner_.stream_->Size())
    throw EZipError("The archive's directory lies beyond its end: nothing can be added");
  if (Count() >= kMostEntries) throw EZipError("The archive cannot hold more than 65,535 entries: " + zipName);
  if (nameSize > 0xFFFF) throw EZipError("The name is too long for the archive: " + zipName);
  if (end > kLargest32) throw EZipError("The archive would pass 4 GiB with " + zipName);
}

// Writes the local record and the entry's data at `offset`. A small entry goes out in one write
// with its final header; a larger one is preceded by a provisional header, rewritten at the end.
void TZipArcEntries::WriteStreamed(TLocalFile& local, TStream& data, std::uint64_t length, std::uint64_t offset) {
  TZipArc& arc = owner_;
  TStream& out = *arc.stream_;
  out.Seek(offset);
  if (length == 0) {
    out.Write(ToBytes(local));
    return;
  }
  bool headerOut = false;
  const DeflateSink sink = [&](const unsigned char* bytes, std::size_t size, const DeflateResult* last) {
    if (last && !headerOut) {
      Settle(local, *last);
      out.Write(ToBytes(local) + std::string(reinterpret_cast<const char*>(bytes), size));
      return;
    }
    if (!headerOut) out.Write(ToBytes(local));
    headerOut = true;
    out.Write(bytes, size);
    if (!last) return;
    Settle(local, *last);
    out.Seek(offset);
    out.Write(ToBytes(local));
  };
  if (!deflater_) deflater_ = std::make_unique<Deflater>();
  const auto total = static_cast<std::int64_t>(length);
  deflater_->Run(data, length, ZlibLevel(arc.compressionType_), sink, [&](std::uint64_t consumed) {
    if (arc.OnCompressFile) arc.OnCompressFile(arc, static_cast<std::int64_t>(consumed), total);
  });
}

// Writes data compressed before its turn, raising the progress events its compression gave.
void TZipArcEntries::WritePrepared(TLocalFile& local, const TPreparedData& data, std::uint64_t offset) {
  TZipArc& arc = owner_;
  for (const std::uint64_t consumed : data.progress)
    if (arc.OnCompressFile)
      arc.OnCompressFile(arc, static_cast<std::int64_t>(consumed), static_cast<std::int64_t>(data.length));
  Settle(local, data.result);
  arc.stream_->Seek(offset);
  arc.stream_->Write(ToBytes(local) + data.bytes.substr(0, local.CompressedSize));
}

// Data kept as it is, as a link's target is.
void TZipArcEntries::WriteStored(TLocalFile& local, const std::string& data, std::uint64_t offset) {
  local.Crc32 = data.empty() ? 0 : Crc32(0, data.data(), data.size());
  local.CompressedSize = local.UncompressedSize = static_cast<std::uint32_t>(data.size());
  owner_.stream_->Seek(offset);
  owner_.stream_->Write(ToBytes(local) + data);
}

TZipArcEntriesEntry& TZipArcEntries::FastAdd(const std::string& name, std::uint32_t attr,
                                             const platform::DateTime& date, const EntrySource& source) {
  TZipArc& arc = owner_;
  const std::string zipName = ToZipName(arc.StoreRelativePath ? name : LastComponent(name));
  const StoredName stored = StoreName(zipName);
  const std::uint64_t length = source.Length();
  CheckRoom(zipName, stored.bytes.size(), length);  // before a replaced entry goes: a refusal changes nothing
  if (const int old = arc.ReplaceSameName ? IndexOf(zipName) : -1; old >= 0) {
    const bool batch = std::exchange(arc.changeBatch_, true);
    struct Restore {
      TZipArc& arc;
      bool batch;
      ~Restore() { arc.changeBatch_ = batch; }
    } restore{arc, batch};
    Remove(old);
  }
  const std::uint64_t offset = arc.end_.DirectoryOffset;

  TLocalFile local = NewLocalRecord(stored, source.stored ? 0 : length > 0 ? 8 : 0, date);
  try {
    if (source.prepared) WritePrepared(local, *source.prepared, offset);
    else if (source.stored) WriteStored(local, *source.stored, offset);
    else WriteStreamed(local, *source.stream, length, offset);
  } catch (...) {
    arc.directoryPending_ = true;
    arc.Salvage();  // cut back behind the last complete entry, which stays a complete archive
    throw;
  }
  TCentralDirectoryFile r = CentralRecordFor(local, attr, offset);
  arc.end_.DirectoryOffset = static_cast<std::uint32_t>(offset + kLocalFixedSize + r.NameLength + r.CompressedSize);
  TZipArcEntriesEntry& entry = Append(std::move(r));
  entry.LocalRecord = std::move(local);
  entry.Date = date;
  if (arc.openBatches_ > 0) arc.directoryPending_ = true;
  else arc.WriteDirectory();
  if (!arc.changeBatch_) arc.ZipChange(zcAdded);
  return entry;
}

void TZipArcEntries::Remove(int index) {
  TZipArc& arc = owner_;
  arc.RequireWritable();
  const TZipArcEntriesEntry gone = entries_[static_cast<std::size_t>(index)];
  entries_.erase(entries_.begin() + index);
  Reindex();
  if (arc.SaveMethod == FastSave && Count() > 0) CloseGap(gone);
  else arc.RebuildInPlace();
  if (!arc.changeBatch_) arc.ZipChange(zcRemoved);
}

// Moves the local records behind a removed one down over it and writes the directory again.
void TZipArcEntries::CloseGap(const TZipArcEntriesEntry& gone) {
  TZipArc& arc = owner_;
  const std::uint64_t at = gone.CentralRecord.LocalHeaderOffset, size = LocalRecordSize(gone);
  const std::uint64_t directory = arc.end_.DirectoryOffset;
  if (at + size <= directory) {
    CopyRange(*arc.stream_, at + size, directory - at - size, *arc.stream_, at);
    for (auto& e : entries_)
      if (e.CentralRecord.LocalHeaderOffset > at) e.CentralRecord.LocalHeaderOffset -= static_cast<std::uint32_t>(size);
    arc.end_.DirectoryOffset = static_cast<std::uint32_t>(directory - size);
  }
  arc.WriteDirectory();
}

}  // namespace fernstow
