#pragma once
// A window's text, as the wide functions give it.
#include <windows.h>

#include <string>

#include "platform/Secret.h"

namespace fernstow::ui {

inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A password box's text as UTF-8, every buffer it passed through wiped.
inline platform::Secret SecretText(HWND box) {
  std::wstring wide(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  const int length = GetWindowTextW(box, wide.data(), static_cast<int>(wide.size()));
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), size, nullptr, nullptr);
  platform::Wipe(wide.data(), wide.size() * sizeof(wchar_t));
  return platform::Secret(std::move(utf8));
}

}  // namespace fernstow::ui
