#include "ModuleLife.h"

namespace fernstow::menuhost {

HRESULT ModuleCanUnloadNow() {
  const HMODULE module = GetModuleHandleW(L"Fernstow.dll");
  if (!module) return S_OK;
  using CanUnloadNow = HRESULT(WINAPI*)();
  const auto canUnload =
      reinterpret_cast<CanUnloadNow>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  return canUnload ? canUnload() : S_OK;
}

void LetWindowsFinish() {
  while (ModuleCanUnloadNow() != S_OK) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace fernstow::menuhost
