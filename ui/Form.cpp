/*
 * Creates windows and child controls, and routes each window message to its Form through the
 * pointer Create stores in the window's user data. WindowProc hands messages to Handle, records
 * the new DPI and calls Layout on WM_DPICHANGED, clears the link and calls Destroyed on
 * WM_NCDESTROY, and shows any exception from a handler in an error box before it may call Failed.
 * Placement scales units with Scaled, and frames are centred over a window or the screen and kept
 * inside a monitor's work area.
 */
#include "Form.h"

#include <algorithm>
#include <exception>

#include "Messages.h"
#include "ThemedScope.h"
#include "WindowClass.h"
#include "platform/Error.h"
#include "platform/win32/WinString.h"

namespace fernstow::ui {
namespace {

// `frame` moved into the work area of its monitor, and shrunk to it if larger, so that no part of
// the window lies under the task bar or off the screen.
RECT IntoWorkArea(const RECT& frame) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  const LONG width = std::min(frame.right - frame.left, area.right - area.left);
  const LONG height = std::min(frame.bottom - frame.top, area.bottom - area.top);
  // Width was already cut to the area, so the clamp bounds never cross; a 500-wide frame at left
  // 1800 on a 0 to 1920 area moves to 1420.
  const LONG left = std::clamp(frame.left, area.left, area.right - width);
  const LONG top = std::clamp(frame.top, area.top, area.bottom - height);
  return {left, top, left + width, top + height};
}

}  // namespace

namespace {

// The window's own DPI where the system keeps one per window (Windows 10 on), else the screen's.
int DpiOf(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  // Looked up by name once, so the program still starts where user32 does not export it.
  static const auto perWindow = reinterpret_cast<GetDpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  // A per-window DPI of 0, or no such function, falls back to the screen's DPI, and to 96 when
  // that is not positive.
  if (const UINT dpi = perWindow ? perWindow(window) : 0) return static_cast<int>(dpi);
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

Font Gulim(int pixels, int weight) {
  // A negative height asks for that character height in pixels, not the cell height.
  return Font(CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"굴림"));
}

Form::~Form() {
  if (!window_) return;
  // Detached first, so messages sent while the window is destroyed go to DefWindowProc and
  // Destroyed is not called from the destructor.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void Form::Create(const wchar_t* className, const std::string& caption, DWORD style, DWORD extended, HWND owner) {
  ThemedScope themed;
  RegisterWindowClass(className);
  const HWND window = CreateWindowExW(extended, className, platform::Wide(caption).c_str(), style, 0, 0, 0, 0, owner,
                                      nullptr, ThisInstance(), nullptr);
  if (!window) throw Error("A window of the module cannot be made");
  window_ = window;
  // Messages sent during CreateWindowExW, before this, find no form and get default handling.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  Serve(window, &WindowProc);
  dpi_ = DpiOf(window);
}

HWND MakeControl(HWND parent, const wchar_t* kind, const std::string& text, DWORD style, DWORD extended, int id) {
  ThemedScope themed;
  const HWND child = CreateWindowExW(extended, kind, platform::Wide(text).c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisInstance(), nullptr);
  if (!child) throw Error("A control of the module's window cannot be made");
  return child;
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Default handling runs first; the link and window_ are cleared before Destroyed, which may
    // then free the form without this procedure touching it again.
    const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    form->window_ = nullptr;
    form->Destroyed();
    return result;
  }
  try {
    if (message == WM_DPICHANGED) {
      // The high word of wParam holds the new vertical DPI, and lParam points to the suggested
      // frame passed to Layout.
      form->dpi_ = HIWORD(wParam);
      form->Layout(*reinterpret_cast<const RECT*>(lParam));
      return 0;
    }
    return form->Handle(message, wParam, lParam);
  } catch (const std::exception& failure) {
    ShowError(window, failure.what());
    // The box let messages through: the window may have gone, and a form that frees itself with it.
    if (IsWindow(window) && GetWindowLongPtrW(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(form))
      form->Failed();
    return 0;
  }
}

LRESULT Form::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window_, message, wParam, lParam);
}

RECT Form::ScaledRect(const ui::Place& at) const {
  // Each edge is scaled from its own unit position, so controls that share an edge in units share
  // it in pixels after rounding.
  return {Scaled(at.x), Scaled(at.y), Scaled(at.x + at.width), Scaled(at.y + at.height)};
}

void Form::PlaceChild(HWND child, const ui::Place& at, HFONT font) const {
  const RECT r = ScaledRect(at);
  MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

RECT Form::CentredFrame(SIZE client, HWND over) const {
  // The client size is scaled, then grown by the borders and caption of the window's current
  // styles, with no menu.
  RECT frame{0, 0, Scaled(client.cx), Scaled(client.cy)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window_, GWL_EXSTYLE)));
  // Centred on the primary screen unless `over` is given; a 600-wide frame on a 1920-wide screen
  // starts at 660.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (over) GetWindowRect(over, &area);
  const LONG width = frame.right - frame.left, height = frame.bottom - frame.top;
  const LONG left = area.left + (area.right - area.left - width) / 2;
  const LONG top = area.top + (area.bottom - area.top - height) / 2;
  return IntoWorkArea({left, top, left + width, top + height});
}

void Form::MoveFrame(const RECT& frame) const {
  // Keeps the z-order and does not activate the window.
  SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace fernstow::ui
