// Rebuilding: a complete fresh archive of the entries, written into a scratch stream and then
// copied over the archive.
#include <memory>

#include "ZipArc.h"

namespace fernstow {

void TZipArc::Rebuild(TStream& target) {
  const int count = directory_.Count();
  const std::int64_t last = count - 1;
  std::vector<std::uint32_t> offsets(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    offsets[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(target.Position());
    CopyRange(*stream_, directory_[i].CentralRecord.LocalHeaderOffset, LocalRecordSize(directory_[i]), target,
              target.Position());
    if (OnRebuildZip) OnRebuildZip(*this, i, last);
  }
  TEndRecord end = directory_.End();
  end.DirectoryOffset = static_cast<std::uint32_t>(target.Position());
  for (int i = 0; i < count; ++i) {
    TCentralDirectoryFile r = directory_[i].CentralRecord;
    r.LocalHeaderOffset = offsets[static_cast<std::size_t>(i)];
    target.Write(ToBytes(r));
    if (OnRebuildZip) OnRebuildZip(*this, i, last);
  }
  end.Signature = kEndSignature;
  end.EntriesOnDisk = end.TotalEntries = static_cast<std::uint16_t>(count);
  end.DirectorySize = static_cast<std::uint32_t>(target.Position() - end.DirectoryOffset);
  end.CommentLength = static_cast<std::uint16_t>(directory_.Comment().size());
  target.Write(ToBytes(end) + directory_.Comment());
  if (OnRebuildZip) OnRebuildZip(*this, 100, 100);
}

// Rebuilds into memory, or into a temporary file with UseTempFiles, and copies the result over
// the archive, which is then read again.
void TZipArc::RebuildInPlace() {
  std::uint64_t size = kEndSize + directory_.Comment().size();
  for (int i = 0; i < directory_.Count(); ++i) {
    size += LocalRecordSize(directory_[i]) + CentralRecordSize(directory_[i].CentralRecord);
    if (OnRemoveItems) OnRemoveItems(*this, i, directory_.Count() - 1);
  }
  std::unique_ptr<TStream> scratch;
  if (UseTempFiles) {
    scratch = std::make_unique<TFileStream>("", platform::OpenMode::Temporary);
  } else {
    auto memory = std::make_unique<TMemoryStream>();
    memory->Reserve(size);
    scratch = std::move(memory);
  }
  Rebuild(*scratch);
  const std::uint64_t oldSize = stream_->Size();
  try {
    stream_->SetSize(scratch->Size());
  } catch (...) {
    stream_->SetSize(oldSize);
    throw;
  }
  CopyRange(*scratch, 0, scratch->Size(), *stream_, 0);
  directoryPending_ = false;
  Reread();
}

}  // namespace fernstow
