#pragma once
// How this system writes paths and text files. The engine asks here instead of testing the system.

namespace platform {

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
inline constexpr bool kHasDrives = true;  // "C:" ends a folder part like a separator
inline constexpr char kNewline[] = "\r\n";
#else
inline constexpr char kSeparator = '/';
inline constexpr bool kHasDrives = false;
inline constexpr char kNewline[] = "\n";
#endif

}  // namespace platform
