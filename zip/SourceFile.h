#pragma once
// A file opened to be stored: what it was at opening, kept so that where its reading ends the
// reader can tell whether the file changed meanwhile.
#include <cstdint>

#include "Stream.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

namespace fernstow {

class SourceFile {
 public:
  explicit SourceFile(platform::File file);

  TFileStream& Stream() { return stream_; }
  // The size, time and attributes read from the open file before any of its bytes.
  const platform::FileInfo& Opened() const { return opened_; }
  // Whether the file changed while `read` bytes of it were read: the reading ended before its
  // rest at opening, or its size or last write now differ from then.
  bool ChangedWhileRead(std::uint64_t read) const;

 private:
  TFileStream stream_;
  platform::FileInfo opened_;
  std::uint64_t start_;  // the position at opening
};

}  // namespace fernstow
