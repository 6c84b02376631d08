#include "PathText.h"

#include "platform/PathStyle.h"

namespace fernstow {

bool IsPathBreak(char c) { return c == platform::kSeparator || (platform::kHasDrives && c == ':'); }

std::string FolderPart(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsPathBreak(path[i - 1])) return std::string(path.substr(0, i));
  return std::string();
}

std::string FileNamePart(std::string_view path) { return std::string(path.substr(FolderPart(path).size())); }

std::string Extension(std::string_view path) {
  const std::string name = FileNamePart(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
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
