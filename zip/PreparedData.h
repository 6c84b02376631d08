#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Deflater.h"
#include "platform/FileSystem.h"

namespace fernstow {

// One file's deflate output, made before its turn.
struct TPreparedData {
  platform::FileInfo info;               // read from the open file, together with its bytes
  std::uint64_t length = 0;              // the bytes read
  DeflateResult result;
  std::string bytes;                     // raw deflate data, or with `sealed` the entry's encrypted data
  std::vector<std::uint64_t> progress;  // input taken at each full output buffer
  bool changed = false;                 // the file changed while it was read
  bool sealed = false;                  // encrypted under the password of the archive it goes to
};

}  // namespace fernstow
