#pragma once
// Who the module is to COM and to the shell: made once for the product, never changed.
#include <windows.h>

#include <ole2.h>

namespace fernstow::shell {

// {FE1FC43A-D5A7-4A1C-ABEF-F07A8CEEB4D0}, the context-menu handler's class.
inline constexpr CLSID kClsid = {0xFE1FC43A, 0xD5A7, 0x4A1C, {0xAB, 0xEF, 0xF0, 0x7A, 0x8C, 0xEE, 0xB4, 0xD0}};
inline constexpr wchar_t kClassName[] = L"ZamFernhold";
// The name of the handler's key under the shell classes' ContextMenuHandlers.
inline constexpr wchar_t kHandlerName[] = L"ZamFernly";

}  // namespace fernstow::shell
