#pragma once
// Paths and texts as every part of the engine splits and compares them. Engine text is UTF-8,
// where no byte of a multi-byte character can be taken for a separator, a colon or a dot.
#include <string>
#include <string_view>

namespace fernstow {

// A folder separator, or on systems with drives the colon that ends a drive part.
bool IsPathBreak(char c);
// Everything up to and including the last separator or drive colon ("" when there is none).
std::string FolderPart(std::string_view path);
// What follows the folder part.
std::string FileNamePart(std::string_view path);
// From the last dot of the file name part on, dot included; "" without a dot.
std::string Extension(std::string_view path);
// `path` without one trailing separator.
std::string WithoutTrailingSeparator(std::string_view path);
// Changes the letters A to Z only.
std::string LowerAscii(std::string_view text);
// Removes every character whose code is 32 or less from both ends.
std::string TrimControls(std::string_view text);

}  // namespace fernstow
