#include "Modal.h"

#include <optional>
#include <vector>

namespace fernstow::ui {
namespace {

// Where a modal window keeps the windows it disabled, for EndModal to find.
constexpr wchar_t kDisabledProperty[] = L"FernstowModalDisabled";

// Disables the enabled top-level windows of this thread but one, for the life of the object.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND kept) : kept_(kept) {
    EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
    for (HWND window : disabled_) EnableWindow(window, FALSE);
  }
  ~OtherWindowsDisabled() { Enable(); }
  void Enable() {
    for (HWND window : disabled_)
      if (IsWindow(window)) EnableWindow(window, TRUE);
    disabled_.clear();
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK Collect(HWND window, LPARAM self) {
    auto* disabling = reinterpret_cast<OtherWindowsDisabled*>(self);
    if (window != disabling->kept_ && IsWindowVisible(window) && IsWindowEnabled(window))
      disabling->disabled_.push_back(window);
    return TRUE;
  }

  HWND kept_;
  std::vector<HWND> disabled_;
};

}  // namespace

void RunModal(HWND window) {
  std::optional<int> quit;
  {
    OtherWindowsDisabled others(window);
    SetPropW(window, kDisabledProperty, &others);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    MSG message;
    while (IsWindow(window)) {
      if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        quit = static_cast<int>(message.wParam);
        EndModal(window);
        break;
      }
      if (IsDialogMessageW(window, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (quit) PostQuitMessage(*quit);
}

void EndModal(HWND window) {
  if (auto* others = static_cast<OtherWindowsDisabled*>(RemovePropW(window, kDisabledProperty))) others->Enable();
  DestroyWindow(window);
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);  // a loop waiting for messages sees it gone
}

}  // namespace fernstow::ui
