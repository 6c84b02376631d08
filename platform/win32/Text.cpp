#include <windows.h>

#include "../Text.h"
#include "WinString.h"

namespace platform {

unsigned AnsiCodePage() { return GetACP(); }

std::optional<std::string> ToAnsi(std::string_view utf8) {
  std::wstring wide;
  try {
    wide = Wide(std::string(utf8));
  } catch (const TextError&) {
    return std::nullopt;
  }
  if (wide.empty()) return std::string();
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, &usedDefault);
  std::string ansi(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), ansi.data(), n, nullptr,
                      &usedDefault);
  // Only a form that reads back to the same characters is exact.
  if (usedDefault || n == 0 || Wide(FromAnsi(ansi)) != wide) return std::nullopt;
  return ansi;
}

std::size_t AnsiLength(std::string_view utf8) {
  const std::wstring wide = Wide(std::string(utf8));
  if (wide.empty()) return 0;
  return static_cast<std::size_t>(
      WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr));
}

std::string FromAnsi(std::string_view ansi) {
  if (ansi.empty()) return std::string();
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return Narrow(wide);
}

}  // namespace platform
