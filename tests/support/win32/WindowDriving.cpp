#include "WindowDriving.h"

#include <algorithm>
#include <sstream>

namespace fernstow::test {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::wistringstream in(text);
  for (std::wstring line; std::getline(in, line);) {
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<HWND> ThreadWindows(DWORD thread, const wchar_t* className) {
  struct Search {
    const wchar_t* className;
    std::vector<HWND> found;
  } search{className, {}};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM context) {
        auto* s = reinterpret_cast<Search*>(context);
        if (ClassOf(window) == s->className && IsWindowVisible(window)) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForWindow(DWORD thread, const wchar_t* className) {
  HWND found = nullptr;
  WaitFor([&] {
    const std::vector<HWND> windows = ThreadWindows(thread, className);
    found = windows.empty() ? nullptr : windows.front();
    return found != nullptr;
  });
  return found;
}

HWND Descendant(HWND window, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM context) {
        auto* s = reinterpret_cast<Search*>(context);
        if (GetDlgCtrlID(child) == s->id) s->found = child;
        return s->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void SetClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  const SIZE_T size = (text.size() + 1) * sizeof(wchar_t);
  if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size)) {
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);  // else the clipboard owns it
  }
  CloseClipboard();
}

std::wstring BoxText(HWND box) {
  wchar_t text[4096] = L"";
  GetDlgItemTextW(box, 0xFFFF, text, 4096);  // a message box's text control
  return text;
}

bool BoxShowsStopIcon(HWND box) {
  const HICON stop = LoadIconW(nullptr, IDI_HAND);
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == stop)
      return true;
  return false;
}

void ClickOk(HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }

}  // namespace fernstow::test
