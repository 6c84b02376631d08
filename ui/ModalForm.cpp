#include "ModalForm.h"

#include "Modal.h"
#include "lang/Korean.h"

namespace fernstow::ui {

void ModalForm::ShowModalOver(HWND owner, const wchar_t* className, const std::string& caption, DWORD style,
                              DWORD extended) {
  Create(className, caption, style, extended, owner);
  FormCreate(owner);
  RunModal(window_);
}

HWND ModalForm::CloseButton() const { return Child(L"BUTTON", ko::kClose, BS_PUSHBUTTON | WS_TABSTOP, 0, IDCANCEL); }

LRESULT ModalForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) break;
      EndModal(window_);
      return 0;
    case WM_CLOSE:
      EndModal(window_);
      return 0;
    case DM_GETDEFID: {
      // Enter presses the button that has the keyboard, as in a dialog box.
      const HWND focus = GetFocus();
      const bool button = IsChild(window_, focus) &&
                          (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON));
      return button ? MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID) : 0;
    }
    case WM_ACTIVATE:
      // The control that had the keyboard gets it back when the window is active again.
      if (LOWORD(wParam) == WA_INACTIVE && IsChild(window_, GetFocus())) focused_ = GetFocus();
      break;
    case WM_SETFOCUS:
      if (focused_) SetFocus(focused_);
      return 0;
    default:
      break;
  }
  return Form::Handle(message, wParam, lParam);
}

}  // namespace fernstow::ui
