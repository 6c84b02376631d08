#pragma once
#include <windows.h>

#include "../FileSystem.h"

namespace platform {

DateTime FromSystemTime(const SYSTEMTIME& t);
// A file time (UTC) as local date and time.
DateTime LocalFromFileTime(const FILETIME& utc);
// A file time as one number of 100-nanosecond ticks.
inline std::uint64_t Ticks(const FILETIME& t) { return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }
inline FileId IdOf(const BY_HANDLE_FILE_INFORMATION& data) {
  return {data.dwVolumeSerialNumber, (static_cast<std::uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow};
}

}  // namespace platform
