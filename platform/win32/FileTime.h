#pragma once
#include <windows.h>

#include "../FileSystem.h"

namespace platform {

DateTime FromSystemTime(const SYSTEMTIME& t);
// A file time (UTC) as local date and time.
DateTime LocalFromFileTime(const FILETIME& utc);

}  // namespace platform
