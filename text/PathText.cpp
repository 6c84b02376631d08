/*
 * Splits, joins and compares path text by the platform's separator; on systems with drives the
 * drive colon also breaks a path and comparisons ignore letter case. FolderPart is the split that
 * the file name, extension and common-folder functions build on, and SamePath underlies IsWithin
 * and CommonFolder.
 */
#include "PathText.h"

#include "platform/PathStyle.h"

namespace fernstow {

bool IsPathBreak(char c) { return c == platform::kSeparator || (platform::kHasDrives && c == ':'); }

std::string FolderPart(std::string_view path) {
  // Scans back from the end; with '/' as separator, "a/b/c.txt" stops after index 3 and gives
  // "a/b/".
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsPathBreak(path[i - 1])) return std::string(path.substr(0, i));
  return std::string();
}

std::string FileNamePart(std::string_view path) { return std::string(path.substr(FolderPart(path).size())); }

std::string Extension(std::string_view path) {
  const std::string name = FileNamePart(path);
  // Searched in the file name part only, so a dot in a folder never counts; ".profile" gives
  // ".profile".
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool IsFullPath(std::string_view path) {
  if (!platform::kHasDrives) return path.starts_with('/');
  // Only a letter, colon and backslash make a drive root, so "C:x" and "C:/x" are not full paths.
  const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return drive || path.starts_with("\\\\");
}

bool SamePath(std::string_view a, std::string_view b) {
  return platform::kHasDrives ? LowerAscii(a) == LowerAscii(b) : a == b;
}

bool IsWithin(std::string_view path, std::string_view folder) {
  if (path.size() < folder.size() || !SamePath(path.substr(0, folder.size()), folder)) return false;
  // The folder must end in a break or be followed by a separator, so "/ab" is not within "/a" but
  // "/a/b" is.
  return path.size() == folder.size() || (!folder.empty() && IsPathBreak(folder.back())) ||
         path[folder.size()] == platform::kSeparator;
}

std::string CommonFolder(const std::vector<std::string>& paths) {
  if (paths.empty()) return std::string();
  std::string common = FolderPart(paths[0]);
  for (const std::string& path : paths) {
    const std::string parent = FolderPart(path);
    std::size_t same = 0;
    while (same < common.size() && same < parent.size() && SamePath(common.substr(same, 1), parent.substr(same, 1)))
      ++same;
    // Cut back to the last break: "/a/bc/" and "/a/bd/" match through "/a/b" and share "/a/".
    common = FolderPart(std::string_view(common).substr(0, same));
  }
  return common;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder gets a separator too: JoinPath("", "x") is "/x" where '/' separates.
  if (!folder.ends_with(platform::kSeparator)) path += platform::kSeparator;
  return path.append(name);
}

std::string WithoutTrailingSeparator(std::string_view path) {
  if (!path.empty() && path.back() == platform::kSeparator) path.remove_suffix(1);
  return std::string(path);
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string TrimControls(std::string_view text) {
  const auto control = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && control(text.front())) text.remove_prefix(1);
  while (!text.empty() && control(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace fernstow
