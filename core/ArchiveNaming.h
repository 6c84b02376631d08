#pragma once
// How a backup archive is named: the folder's name, "_", the date and ".zip", and when that file
// exists, the next free "-N" before the ".zip".
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace fernstow {

// The date as "YYYYMMDD".
std::string TodayText(const platform::DateTime& now = platform::Now());
// What an archive of the selection is named after: the folder's own name, or for several items
// the name of the folder that holds the first (the drive letter for a drive root). Empty for a
// selection without a name of its own, such as a root selected alone.
std::string ArchiveBase(const std::vector<std::string>& folders);
// The plain archive name for the selection, or "None" for an empty one.
std::string ArchiveName(const std::vector<std::string>& folders, const std::string& today);
// For an existing archive path ending in ".zip", the path of the next numbered variant that is
// neither taken nor below a number already used.
std::string FreeZipName(const std::string& path);
// The name a new archive of the dated `path` takes: the path itself while neither it nor a
// numbered archive of its day is there, else the next free number. So a day's later archive never
// sorts before an earlier one, as keeping the newest counts on, also once the plain name has gone.
std::string NewArchiveName(const std::string& path);

// While a backup writes its archive, the file has a temporary name of one short length in the
// archive's folder: kTemporaryPrefix, eight hexadecimal digits and kTemporarySuffix. Hidden where
// a leading dot hides, never matched by the numbering of "NAME-*.zip", one job's told apart from
// another's by the digits, and known as a temporary archive by its name alone.
inline constexpr char kTemporaryPrefix[] = ".fernstow-";
inline constexpr char kTemporarySuffix[] = ".part";
inline constexpr std::size_t kTemporarySuffixLength = sizeof kTemporarySuffix - 1;
bool IsTemporaryArchiveName(const std::string& name);
// The dated name of a target that may be numbered already (the menu offers the next free
// number): "NAME_YYYYMMDD-3.zip" gives "NAME_YYYYMMDD.zip"; a name without a number is itself.
std::string DatedName(const std::string& path);
// Whether the archive's dated name, with room for a "-N" of the numbering, fits its file system.
bool NameFitsNumbered(const std::string& path);

// The inverse of the naming: the files of a folder's `entries` named exactly as this program names
// the archives of `project` ("PROJECT_YYYYMMDD.zip" and "PROJECT_YYYYMMDD-N.zip", the project
// compared as the file system compares names, a real calendar date, N a decimal number from 1),
// oldest first: by date, then by number, the plain name before "-1".
std::vector<std::string> ProjectArchives(const std::vector<platform::DirEntry>& entries, const std::string& project);
// Of those, the ones that keeping the newest `keep` lets go, oldest first; `keep` 0 keeps all, and
// `made`, the archive just made, always stays.
std::vector<std::string> ArchivesToLetGo(const std::vector<platform::DirEntry>& entries, const std::string& project,
                                         int keep, const std::string& made);
// The project part of an archive's dated name: "Alpha" for ".../Alpha_20261201-2.zip".
std::string ProjectOf(const std::string& archive);

}  // namespace fernstow
