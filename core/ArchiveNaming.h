#pragma once
// How a backup archive is named: the folder's name, "_", the date and ".zip", and when that file
// exists, the next free "-N" before the ".zip".
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace fernstow {

// The date as "YYYYMMDD".
std::string TodayText(const platform::DateTime& now = platform::Now());
// The plain archive name for the selection, or "None" for an empty one.
std::string ArchiveName(const std::vector<std::string>& folders, const std::string& today);
// For an existing archive path ending in ".zip", the path of the next free numbered variant.
std::string FreeZipName(const std::string& path);

}  // namespace fernstow
