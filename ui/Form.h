#pragma once
// What every window of the module shares: a class registered once per process, the object behind
// the window reached from its messages, an error of a message shown to the user (never unwound
// through the system's dispatch), and measures given at 96 pixels per inch, scaled to the DPI of
// the window's monitor.
#include <windows.h>

#include <string>

#include "platform/win32/Owned.h"

namespace fernstow::ui {

using Font = platform::Owned<HFONT, &DeleteObject>;

// Where a control sits, at 96 pixels per inch.
struct Place {
  int x, y, width, height;
};

// The navy of the product's title, in the settings dialog's banner and the about box.
inline constexpr COLORREF kTitleNavy = RGB(0, 0, 128);

// The windows' font, "굴림", `pixels` high.
Font Gulim(int pixels, int weight = FW_NORMAL);

// A control in `parent`, to be placed later; WS_VISIBLE in `style` shows it.
HWND MakeControl(HWND parent, const wchar_t* kind, const std::string& text, DWORD style, DWORD extended = 0,
                 int id = 0);

class Form {
 public:
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  HWND Window() const { return window_; }

 protected:
  Form() = default;
  // A window still open goes with its object, and without it: no message reaches a form in parts.
  virtual ~Form();

  // Makes the window, hidden and of no size yet, with this object behind it.
  void Create(const wchar_t* className, const std::string& caption, DWORD style, DWORD extended, HWND owner);
  // A control of the window, to be placed by Layout.
  HWND Child(const wchar_t* kind, const std::string& text, DWORD style, DWORD extended = 0, int id = 0) const {
    return MakeControl(window_, kind, text, WS_VISIBLE | style, extended, id);
  }

  // The window's messages; the system's default for those it leaves.
  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // Sizes and fonts for the window's DPI, the frame where `frame` says.
  virtual void Layout(const RECT& frame) = 0;
  // A message's handler threw, and its error has been shown.
  virtual void Failed() {}
  // The window is gone.
  virtual void Destroyed() {}

  int Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
  RECT ScaledRect(const ui::Place& at) const;
  void PlaceChild(HWND child, const ui::Place& at, HFONT font) const;
  // The frame around a client area of `client` (at 96 DPI), centred over `over`, or the screen,
  // and kept within the work area of its monitor.
  RECT CentredFrame(SIZE client, HWND over) const;
  void MoveFrame(const RECT& frame) const;

  HWND window_ = nullptr;
  int dpi_ = 96;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace fernstow::ui
