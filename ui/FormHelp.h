#pragma once
// The help window (uHelp): the help text in a read-only box that grows with the window, and a
// button that closes it. Opened by the settings dialog, modal over it.
#include <windows.h>

#include "ModalForm.h"
#include "platform/win32/Owned.h"

namespace fernstow::ui {

class TFormHelp : private ModalForm {
 public:
  // Shows the window over `owner` and returns when it has closed.
  static void ShowModal(HWND owner);
  static constexpr wchar_t kClassName[] = L"FernstowHelp";
  // The controls' ids, by which whoever drives the window finds them.
  enum Control : int { kButton1 = IDCANCEL, kMemo1 = 101 };

 private:
  using Brush = platform::Owned<HBRUSH, &DeleteObject>;

  TFormHelp() = default;
  void FormCreate(HWND owner) override;
  void Layout(const RECT& frame) override;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The controls anchored to the client area as it is now.
  void Arrange() const;

  HWND memo_ = nullptr, button_ = nullptr;
  Font font_;
  Brush memoBrush_;
};

}  // namespace fernstow::ui
