#include "RegisteredHandler.h"

#include "platform/Error.h"

namespace fernstow::menuhost {

IContextMenu* CreateRegisteredHandler() {
  constexpr wchar_t kHandlerKey[] = L"Directory\\ShellEx\\ContextMenuHandlers\\ZamFernly";
  wchar_t text[64] = L"";
  DWORD size = sizeof text;
  if (RegGetValueW(HKEY_CLASSES_ROOT, kHandlerKey, nullptr, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
    throw Error("Fernstow is not registered: no handler under HKEY_CLASSES_ROOT\\Directory");
  CLSID clsid;
  if (FAILED(CLSIDFromString(text, &clsid))) throw Error("The registered handler has no class identifier");
  IContextMenu* menu = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu, reinterpret_cast<void**>(&menu))))
    throw Error("The registered handler cannot be created");
  return menu;
}

}  // namespace fernstow::menuhost
