#pragma once
// What the engine learns of a file from the system's stat record.
#include <sys/stat.h>

#include <ctime>

#include "../FileSystem.h"

namespace platform {

DateTime LocalDateTime(std::time_t t);
FileInfo InfoOf(const struct stat& st);

}  // namespace platform
