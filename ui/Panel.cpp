#include "Panel.h"

#include "ThemedScope.h"
#include "WindowClass.h"
#include "platform/Error.h"

namespace fernstow::ui {
namespace {

constexpr wchar_t kPanelClass[] = L"FernstowPanel";

LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return SendMessageW(GetAncestor(panel, GA_ROOT), message, wParam, lParam);
    default:
      return DefWindowProcW(panel, message, wParam, lParam);
  }
}

}  // namespace

HWND MakePanel(HWND parent, bool visible) {
  RegisterWindowClass(kPanelClass);
  const HWND panel =
      CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0), 0,
                      0, 0, 0, parent, nullptr, ThisInstance(), nullptr);
  if (!panel) throw Error("A control of the module's window cannot be made");
  Serve(panel, &PanelProc);
  return panel;
}

}  // namespace fernstow::ui
