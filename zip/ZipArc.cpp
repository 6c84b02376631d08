#include "ZipArc.h"

#include <algorithm>

#include "Zip64.h"
#include "ZipNames.h"
#include "ZipReading.h"
#include "platform/FileSystem.h"
#include "lang/English.h"

namespace fernstow {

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
  if (!info) throw EZipError(en::FileNotFound(fileName));
  const bool readOnly = (info->attributes & platform::attr::kReadOnly) != 0;
  Adopt(std::make_unique<TFileStream>(fileName, readOnly ? platform::OpenMode::Read : platform::OpenMode::ReadWrite),
        readOnly);
}

// Reads the archive stream into the directory again.
void TZipArc::Reread() {
  ArchiveRead read = ReadArchive(*stream_, [this](int current, int total) {
    if (OnZipOpen) OnZipOpen(*this, current, total);
  });
  directory_ = std::move(read.directory);
  isZipFile_ = read.isZipFile;
  badEntries_ = read.badEntries;
  foundByScan_ = read.foundByScan;
  directoryDamaged_ = read.damagedDirectory;
  appendable_ = read.appendable;
}

void TZipArc::LoadFromStream(std::unique_ptr<TStream> stream) { Adopt(std::move(stream), false); }

// Makes `stream` the archive stream, in place of any held before, and reads it.
void TZipArc::Adopt(std::unique_ptr<TStream> stream, bool readOnly) {
  if (directoryPending_) Salvage();
  Reset();
  stream_ = std::move(stream);
  readOnly_ = readOnly;
  try {
    Reread();
  } catch (...) {  // a file that cannot be read is an error, and the component is left closed
    Close();
    throw;
  }
  if (!isZipFile_) Close();
  ZipChange(zcLoaded);
}

void TZipArc::Close() {
  if (directoryPending_) Salvage();
  Reset();
  ZipChange(zcClosed);
}

// Forgets the archive and everything learnt of it; a directory that could not be written is
// given up with it.
void TZipArc::Reset() {
  directory_.Clear();
  stream_.reset();
  isZipFile_ = false;
  readOnly_ = false;
  badEntries_ = false;
  foundByScan_ = false;
  directoryDamaged_ = false;
  appendable_ = true;
  broken_ = false;
  directoryPending_ = false;
  dropped_.clear();
}

void TZipArc::SetActive(bool active) {
  if (fileName_.empty()) return;
  if (active) Open(fileName_);
  else Close();
}

std::vector<std::string> TZipArc::Comment() const {
  const std::string& comment = directory_.Comment();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < comment.size()) {
    std::size_t end = comment.find('\n', start);
    if (end == std::string::npos) end = comment.size();
    std::string line = comment.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void TZipArc::SetComment(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (text == directory_.Comment() || !stream_) return;  // without an archive there is no comment to keep
  RequireWritable();
  if (text.size() > 0xFFFF) throw EZipError(en::kCommentTooLong);
  directory_.SetComment(std::move(text));
  WriteDirectory();
}

std::vector<std::string> TZipArc::FileNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < directory_.Count(); ++i) names.push_back(ToDosName(directory_[i].Name()));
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
  if (!stream_ || !isZipFile_) throw EZipError(en::kNoArchiveOpen);
  if (readOnly_) throw EZipError(en::ArchiveReadOnly(fileName_));
  if (broken_) throw EZipError(en::kDirectoryLost);
  if (!appendable_) throw EZipError(en::kPartUnread);
}

// Writes the central directory and end record of every entry; when that fails, writes what it
// can, and the error goes on.
void TZipArc::WriteDirectory() {
  try {
    WriteDirectoryAt(directory_.Offset());
  } catch (...) {
    Salvage();
    throw;
  }
}

// Writes the directory at `offset`. Entries whose local records lie at or past `offset` are
// dropped first, and the file cut there, so that a full disk gets back their room.
void TZipArc::WriteDirectoryAt(std::uint64_t offset) {
  if (offset < directory_.Offset()) {
    for (std::string& name : directory_.DropFrom(offset)) dropped_.push_back(std::move(name));
    directory_.SetOffset(offset);
    stream_->SetSize(offset);
  }
  directoryPending_ = true;
  directory_.Write(*stream_);
  directoryPending_ = false;
}

// After a failed write: the directory of all entries, else of fewer and fewer of them, the last
// in the file going first, down to none. True when the file is a complete archive again;
// otherwise it is marked broken.
bool TZipArc::Salvage() noexcept {
  if (!stream_) return false;
  std::vector<std::uint64_t> starts;  // where each entry's local record begins, in file order
  for (int i = 0; i < directory_.Count(); ++i) starts.push_back(Wide(directory_[i].CentralRecord).offset);
  std::sort(starts.begin(), starts.end());
  for (std::size_t drop = 0;; drop = drop == 0 ? 1 : drop * 2) {
    const std::size_t keep = starts.size() - std::min(drop, starts.size());
    try {
      WriteDirectoryAt(keep == starts.size() ? directory_.Offset() : starts[keep]);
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
