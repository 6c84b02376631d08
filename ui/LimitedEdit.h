#pragma once
// An edit control for a word list of the settings: typing and pasting take only what fits the
// settings' limit; a text set by the program is shown whole.
#include <windows.h>

namespace fernstow::ui {

void LimitTyping(HWND edit);

}  // namespace fernstow::ui
