// Rebuilding: a complete fresh archive of the entries, written into a scratch stream and then
// copied over the archive.
#include <memory>

#include "Zip64.h"
#include "ZipArc.h"

namespace fernstow {

void TZipArc::Rebuild(TStream& target) {
  const int count = directory_.Count();
  const std::int64_t last = count - 1;
  std::vector<std::uint64_t> offsets(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    offsets[static_cast<std::size_t>(i)] = target.Position();
    CopyRange(*stream_, Wide(directory_[i].CentralRecord).offset, LocalRecordSize(directory_[i]), target,
              target.Position());
    if (OnRebuildZip) OnRebuildZip(*this, i, last);
  }
  ZipDirectory rebuilt = directory_;
  rebuilt.SetOffset(target.Position());
  rebuilt.Relocate(offsets);
  if (OnRebuildZip)
    for (int i = 0; i < count; ++i) OnRebuildZip(*this, i, last);
  rebuilt.Write(target);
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
