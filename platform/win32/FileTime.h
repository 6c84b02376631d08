#pragma once
#include <windows.h>

#include "../FileSystem.h"

namespace platform {

DateTime FromSystemTime(const SYSTEMTIME& t);
// A file time (UTC) as local date and time.
DateTime LocalFromFileTime(const FILETIME& utc);
// A file time as one number of 100-nanosecond ticks.
inline std::uint64_t Ticks(const FILETIME& t) { return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

}  // namespace platform
