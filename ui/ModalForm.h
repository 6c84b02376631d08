#pragma once
// A window shown modally over its owner for as long as its object lives: the command IDCANCEL
// (its close button, Escape) or its frame's close ends it, and the call that showed it returns.
#include <windows.h>

#include <string>

#include "Form.h"

namespace fernstow::ui {

class ModalForm : protected Form {
 protected:
  ModalForm() = default;

  // Makes the window over `owner`, has it build its controls, and runs it until it closes.
  void ShowModalOver(HWND owner, const wchar_t* className, const std::string& caption, DWORD style, DWORD extended);
  // Builds the controls and lays the window out, centred over `owner`.
  virtual void FormCreate(HWND owner) = 0;
  // The button that closes the window, as Escape does.
  HWND CloseButton() const;
  // The control that has the keyboard whenever the window becomes active.
  void Focus(HWND control) { focused_ = control; }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND focused_ = nullptr;
};

}  // namespace fernstow::ui
