#include "ZipArc.h"

#include <algorithm>

#include "ZipNames.h"
#include "platform/FileSystem.h"

namespace fernstow {

std::string TZipArcEntriesEntry::Name() const { return ReadName(CentralRecord.FileName, CentralRecord.Flags); }

TZipArc::TZipArc() : entries_(*this) {}

TZipArc::~TZipArc() {
  if (directoryPending_) Salvage();
}

void TZipArc::ZipChange(int changeType) {
  if (OnZipChange) OnZipChange(*this, changeType);
}

void TZipArc::CreateZip(TStream& stream) {
  TEndRecord end;
  end.Signature = kEndSignature;
  stream.Write(ToBytes(end));
}

void TZipArc::Open(const std::string& fileName) {
  Close();
  LoadFromFile(fileName);
  fileName_ = fileName;
}

void TZipArc::LoadFromFile(const std::string& fileName) {
  const auto info = platform::LookUp(fileName);
  if (!info) throw EZipError("File \"" + fileName + "\" not found!");
  const bool readOnly = (info->attributes & platform::attr::kReadOnly) != 0;
  auto stream = std::make_unique<TFileStream>(fileName, readOnly ? platform::OpenMode::Read : platform::OpenMode::ReadWrite);
  readOnly_ = readOnly;
  LoadFromStream(std::move(stream));
}

void TZipArc::LoadFromStream(std::unique_ptr<TStream> stream) {
  stream_ = std::move(stream);
  try {
    entries_.ParseZip(*stream_);
  } catch (...) {  // a file that cannot be read is an error, and the component is left closed
    Close();
    throw;
  }
  isZipFile_ = entries_.IsZipFile();
  if (!isZipFile_) Close();
  ZipChange(zcLoaded);
}

void TZipArc::Close() {
  if (directoryPending_) Salvage();
  entries_.Clear();
  stream_.reset();
  isZipFile_ = false;
  readOnly_ = false;
  badEntries_ = false;
  foundByScan_ = false;
  appendable_ = true;
  broken_ = false;
  dropped_.clear();
  comment_.clear();
  end_ = TEndRecord{};
  ZipChange(zcClosed);
}

void TZipArc::SetActive(bool active) {
  if (fileName_.empty()) return;
  if (active) Open(fileName_);
  else Close();
}

std::vector<std::string> TZipArc::Comment() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < comment_.size()) {
    std::size_t end = comment_.find('\n', start);
    if (end == std::string::npos) end = comment_.size();
    std::string line = comment_.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void TZipArc::SetComment(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (text == comment_ || !stream_) return;  // without an archive there is no comment to keep
  RequireWritable();
  if (text.size() > 0xFFFF) throw EZipError("The archive comment is longer than 65,535 bytes");
  comment_ = std::move(text);
  WriteDirectory();
}

std::vector<std::string> TZipArc::FileNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < entries_.Count(); ++i) names.push_back(ToDosName(entries_[i].Name()));
  return names;
}

TZipArc::TBatch::TBatch(TZipArc& arc) : arc_(arc) { ++arc_.openBatches_; }

TZipArc::TBatch::~TBatch() {
  if (ended_) return;
  // Left by an exception: the entries stored so far still make an archive.
  if (--arc_.openBatches_ == 0 && arc_.directoryPending_) arc_.Salvage();
}

void TZipArc::TBatch::End() {
  ended_ = true;
  if (--arc_.openBatches_ == 0 && arc_.directoryPending_) arc_.WriteDirectory();
}

void TZipArc::RequireWritable() const {
  if (!stream_ || !isZipFile_) throw EZipError("No archive is open");
  if (readOnly_) throw EZipError("The archive \"" + fileName_ + "\" is read-only");
  if (broken_) throw EZipError("The archive's directory could not be written: nothing more is added");
  if (!appendable_)
    throw EZipError("Part of the archive could not be read: nothing is added to it, so that nothing is lost");
}

// Writes the central directory and end record of every entry; when that fails, writes what it
// can, and the error goes on.
void TZipArc::WriteDirectory() {
  try {
    WriteDirectoryAt(end_.DirectoryOffset);
  } catch (...) {
    Salvage();
    throw;
  }
}

// Writes the central records, the end record and the comment at `offset`, and cuts the file off
// behind them. Entries whose local records lie at or past `offset` are dropped first, and the
// file cut there, so that a full disk gets back their room.
void TZipArc::WriteDirectoryAt(std::uint64_t offset) {
  if (offset < end_.DirectoryOffset) {
    for (std::string& name : entries_.DropFrom(offset)) dropped_.push_back(std::move(name));
    end_.DirectoryOffset = static_cast<std::uint32_t>(offset);
    stream_->SetSize(offset);
  }
  directoryPending_ = true;
  std::string directory;
  for (int i = 0; i < entries_.Count(); ++i) directory += ToBytes(entries_[i].CentralRecord);
  end_.Signature = kEndSignature;
  end_.EntriesOnDisk = end_.TotalEntries = static_cast<std::uint16_t>(entries_.Count());
  end_.DirectorySize = static_cast<std::uint32_t>(directory.size());
  end_.CommentLength = static_cast<std::uint16_t>(comment_.size());
  endOffset_ = std::uint64_t{end_.DirectoryOffset} + directory.size();
  stream_->Seek(end_.DirectoryOffset);
  stream_->Write(directory + ToBytes(end_) + comment_);
  stream_->SetSize(stream_->Position());
  directoryPending_ = false;
}

// After a failed write: the directory of all entries, else of fewer and fewer of them, the last
// in the file going first, down to none. True when the file is a complete archive again;
// otherwise it is marked broken.
bool TZipArc::Salvage() noexcept {
  if (!stream_) return false;
  std::vector<std::uint64_t> starts;  // where each entry's local record begins, in file order
  for (int i = 0; i < entries_.Count(); ++i) starts.push_back(entries_[i].CentralRecord.LocalHeaderOffset);
  std::sort(starts.begin(), starts.end());
  for (std::size_t drop = 0;; drop = drop == 0 ? 1 : drop * 2) {
    const std::size_t keep = starts.size() - std::min(drop, starts.size());
    try {
      WriteDirectoryAt(keep == starts.size() ? end_.DirectoryOffset : starts[keep]);
      return true;
    } catch (const std::exception&) {
      // The first failure is the one reported; each retry keeps fewer entries.
    }
    if (keep == 0) break;
  }
  broken_ = true;
  return false;
}

}  // namespace fernstow
