#pragma once
// Modal windows: while one is shown, every other window of its thread that took input is
// disabled, Explorer's own included, and enabled again when it closes.
#include <windows.h>

namespace fernstow::ui {

// Shows `window` and lets its thread's messages through until the window is destroyed. Tab, Enter
// and Escape work as in a dialog box; Escape sends the window the command IDCANCEL. A quit request
// ends the window and is passed on to the loop outside.
void RunModal(HWND window);
// Closes a window that RunModal shows. The windows it disabled are enabled first, so that the
// system gives the activation back to the owner rather than to another program's window.
void EndModal(HWND window);

}  // namespace fernstow::ui
