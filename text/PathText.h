#pragma once
// Paths and texts as every part of the engine splits and compares them. Engine text is UTF-8,
// where no byte of a multi-byte character can be taken for a separator, a colon or a dot.
#include <string>
#include <string_view>
#include <vector>

namespace fernstow {

// A folder separator, or on systems with drives the colon that ends a drive part.
bool IsPathBreak(char c);
// Everything up to and including the last separator or drive colon ("" when there is none).
std::string FolderPart(std::string_view path);
// What follows the folder part.
std::string FileNamePart(std::string_view path);
// From the last dot of the file name part on, dot included; "" without a dot.
std::string Extension(std::string_view path);
// A path that names its folder from a root: "/..." on Linux, "C:\..." or "\\server\..." on Windows.
bool IsFullPath(std::string_view path);
// Whether two paths name the same place by their text: letter case aside where the system's
// file names ignore it.
bool SamePath(std::string_view a, std::string_view b);
// Whether `path` lies inside the folder `folder` or is that folder.
bool IsWithin(std::string_view path, std::string_view folder);
// The deepest folder that holds every one of `paths`, with its trailing separator: the longest
// folder part that all their folder parts begin with; "" when they share none (two drives).
std::string CommonFolder(const std::vector<std::string>& paths);
// `name` inside `folder`: one separator between them, none added where `folder` ends in one.
std::string JoinPath(std::string_view folder, std::string_view name);
// `path` without one trailing separator.
std::string WithoutTrailingSeparator(std::string_view path);
// Changes the letters A to Z only.
std::string LowerAscii(std::string_view text);
// Removes every character whose code is 32 or less from both ends.
std::string TrimControls(std::string_view text);

}  // namespace fernstow
