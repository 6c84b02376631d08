#include "ZipArc.h"

#include "ZipNames.h"
#include "platform/FileSystem.h"

namespace fernstow {

std::string TZipArcEntriesEntry::Name() const { return ReadName(CentralRecord.FileName, CentralRecord.Flags); }

TZipArc::TZipArc() : entries_(*this) {}

TZipArc::~TZipArc() {
  if (directoryPending_ && stream_) WriteDirectory();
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
  entries_.ParseZip(*stream_);
  isZipFile_ = entries_.IsZipFile();
  if (!isZipFile_) Close();
  ZipChange(zcLoaded);
}

void TZipArc::Close() {
  if (directoryPending_ && stream_) WriteDirectory();
  entries_.Clear();
  stream_.reset();
  isZipFile_ = false;
  readOnly_ = false;
  badEntries_ = false;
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

TZipArc::TBatch::~TBatch() { arc_.EndBatch(); }

void TZipArc::EndBatch() {
  if (--openBatches_ == 0 && directoryPending_ && stream_) WriteDirectory();
}

// Writes every central record, the end record and the comment after the last local record,
// and cuts the file off behind them.
void TZipArc::WriteDirectory() {
  directoryPending_ = false;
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
}

}  // namespace fernstow
