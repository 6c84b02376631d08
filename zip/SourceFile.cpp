#include "SourceFile.h"

#include <algorithm>
#include <utility>

namespace fernstow {

SourceFile::SourceFile(platform::File file)
    : stream_(std::move(file)), opened_(stream_.Info()), start_(stream_.Position()) {}

bool SourceFile::ChangedWhileRead(std::uint64_t read) const {
  const std::uint64_t rest = opened_.size - std::min(opened_.size, start_);
  const platform::FileInfo now = stream_.Info();
  return read < rest || now.size != opened_.size || now.writeTicks != opened_.writeTicks;
}

}  // namespace fernstow
