#pragma once
// Whether Fernstow.dll, loaded in this process, is still in use, as COM asks it before unloading.
#include <windows.h>

namespace fernstow::menuhost {

// The module's DllCanUnloadNow: S_FALSE while a handler, a factory, a lock or a window of it
// lives; S_OK when nothing does, or the module is not loaded.
HRESULT ModuleCanUnloadNow();

// Lets this thread's messages through until `done` holds, asking it whenever they have been let
// through.
template <typename Done>
void LetMessagesThroughUntil(Done done) {
  while (!done()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

// Lets this thread's messages through until the module could unload: every one of its windows
// has closed and every handler is gone.
void LetWindowsFinish();

}  // namespace fernstow::menuhost
