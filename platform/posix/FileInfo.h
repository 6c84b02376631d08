#pragma once
// What the engine learns of a file from the system's stat record.
#include <sys/stat.h>

#include <ctime>

#include "../FileSystem.h"

namespace platform {

DateTime LocalDateTime(std::time_t t);
FileInfo InfoOf(const struct stat& st);
inline FileId IdOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace platform
