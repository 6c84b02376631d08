#pragma once
// Engine text is UTF-8; the wide (W) functions take UTF-16. These convert at that boundary.
#include <string>

#include "../Text.h"

namespace platform {

inline std::wstring Wide(const std::string& utf8) {
  const std::u16string u = Utf8ToUtf16(utf8);
  return std::wstring(u.begin(), u.end());
}

inline std::string Narrow(const std::wstring& wide) {
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

// The form of a path that the W functions take at any length: past MAX_PATH an absolute
// path needs the \\?\ prefix, which also turns off the parsing of "." and "..".
inline std::wstring SystemPath(const std::string& utf8) {
  std::wstring path = Wide(utf8);
  if (path.size() < 240 || path.rfind(L"\\\\?\\", 0) == 0) return path;
  if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
  return path;
}

}  // namespace platform
