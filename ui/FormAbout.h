#pragma once
// The program information box (uAbout): the product's title and what it does, in a group box,
// and a button that closes it. Opened by the settings dialog, modal over it.
#include <windows.h>

#include <string>

#include "ModalForm.h"

namespace fernstow::ui {

class TFormAbout : private ModalForm {
 public:
  // Shows the box over `owner` and returns when it has closed.
  static void ShowModal(HWND owner);
  static constexpr wchar_t kClassName[] = L"FernstowAbout";
  // The controls' ids, by which whoever drives the box finds them.
  enum Control : int { kButton1 = IDCANCEL, kGroupBox1 = 101, kTitle, kDescription };

 private:
  TFormAbout() = default;
  void FormCreate(HWND owner) override;
  void Layout(const RECT& frame) override;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Gives a label its text wrapped at `width`, at (left, top) and as high as the text; returns its bottom.
  int PlaceText(HWND label, const std::string& text, HFONT font, int left, int top, int width) const;

  HWND groupBox_ = nullptr, title_ = nullptr, description_ = nullptr, button_ = nullptr;
  Font font_, titleFont_;
};

}  // namespace fernstow::ui
