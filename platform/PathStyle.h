#pragma once
// How this system writes paths and text files. The engine asks here instead of testing the system.

namespace platform {

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
inline constexpr bool kHasDrives = true;  // "C:" ends a folder part like a separator
inline constexpr char kNewline[] = "\r\n";
inline constexpr unsigned kArchiveHost = 0;  // "version made by" host: MS-DOS attributes
inline constexpr bool kNamesIgnoreCase = true;  // as git matches its ignore rules here (core.ignoreCase)
#else
inline constexpr char kSeparator = '/';
inline constexpr bool kHasDrives = false;
inline constexpr char kNewline[] = "\n";
inline constexpr unsigned kArchiveHost = 3;  // "version made by" host: Unix modes above DOS attributes
inline constexpr bool kNamesIgnoreCase = false;
#endif

// Archives made here carry Unix modes, which can also say that an entry is a symbolic link: such
// archives keep links as links.
inline constexpr bool kArchivesHoldUnixModes = kArchiveHost == 3;

}  // namespace platform
