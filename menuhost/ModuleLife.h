#pragma once
// Whether Fernstow.dll, loaded in this process, is still in use, as COM asks it before unloading.
#include <windows.h>

namespace fernstow::menuhost {

// The module's DllCanUnloadNow: S_FALSE while a handler, a factory, a lock or a window of it
// lives; S_OK when nothing does, or the module is not loaded.
HRESULT ModuleCanUnloadNow();

// Lets this thread's messages through until the module could unload: every one of its windows
// has closed and every handler is gone.
void LetWindowsFinish();

}  // namespace fernstow::menuhost
