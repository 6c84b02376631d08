#pragma once
// The module's window classes keep the system's default procedure: Windows keeps a module's
// classes after the module is unloaded, and a later load finds its class registered already,
// with a procedure of the old load's. Each window is given this load's procedure once made.
#include <windows.h>

namespace fernstow::ui {

// Registers the class once per process, with the button-face background.
void RegisterWindowClass(const wchar_t* name);
// Gives a window just made the procedure that serves it.
void Serve(HWND window, WNDPROC procedure);

}  // namespace fernstow::ui
