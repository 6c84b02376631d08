#include "FormHelp.h"

#include <algorithm>

#include "lang/Korean.h"

namespace fernstow::ui {
namespace {

// Where the parts sit in the client area as designed, at 96 pixels per inch. The text box keeps
// its distance from every edge; the button from the right and bottom ones.
constexpr SIZE kClient{601, 637}, kLeast{240, 160};
constexpr Place kMemoAt{8, 8, 585, 583}, kButtonAt{496, 598, 97, 25};
constexpr COLORREF kMemoColour = RGB(227, 238, 251);

// A window shrunk below its design leaves the text box no room, rather than a negative size.
void MoveClamped(HWND control, const RECT& at) {
  MoveWindow(control, at.left, at.top, std::max(0L, at.right - at.left), std::max(0L, at.bottom - at.top), TRUE);
}

}  // namespace

void TFormHelp::ShowModal(HWND owner) {
  TFormHelp form;
  form.ShowModalOver(owner, kClassName, ko::kHelpCaption, WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX, 0);
}

void TFormHelp::FormCreate(HWND owner) {
  memo_ = Child(L"EDIT", ko::HelpText(), ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
                WS_EX_CLIENTEDGE, kMemo1);
  button_ = CloseButton();
  memoBrush_ = Brush(CreateSolidBrush(kMemoColour));
  Focus(memo_);
  Layout(CentredFrame(kClient, owner));
}

void TFormHelp::Layout(const RECT& frame) {
  const Font old = std::move(font_);  // in use until replaced
  font_ = Gulim(Scaled(12));
  for (HWND control : {memo_, button_}) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  MoveFrame(frame);
  Arrange();
}

void TFormHelp::Arrange() const {
  RECT client;
  GetClientRect(window_, &client);
  const int dx = client.right - Scaled(kClient.cx), dy = client.bottom - Scaled(kClient.cy);
  RECT memo = ScaledRect(kMemoAt), button = ScaledRect(kButtonAt);
  memo.right += dx;
  memo.bottom += dy;
  OffsetRect(&button, dx, dy);
  MoveClamped(memo_, memo);
  MoveClamped(button_, button);
}

LRESULT TFormHelp::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) Arrange();
      return 0;
    case WM_GETMINMAXINFO: {
      // Never smaller than a few lines of the text and the button beside them.
      RECT least{0, 0, Scaled(kLeast.cx), Scaled(kLeast.cy)};
      AdjustWindowRectEx(&least, static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLongW(window_, GWL_EXSTYLE)));
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {least.right - least.left, least.bottom - least.top};
      return 0;
    }
    case WM_CTLCOLORSTATIC:  // what a read-only edit asks its colours by
      if (reinterpret_cast<HWND>(lParam) != memo_) break;
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(reinterpret_cast<HDC>(wParam), kMemoColour);
      return reinterpret_cast<LRESULT>(memoBrush_.get());
    default:
      break;
  }
  return ModalForm::Handle(message, wParam, lParam);
}

}  // namespace fernstow::ui
