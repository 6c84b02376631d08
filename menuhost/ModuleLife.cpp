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
  LetMessagesThroughUntil([] { return ModuleCanUnloadNow() == S_OK; });
}

}  // namespace fernstow::menuhost
