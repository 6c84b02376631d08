#pragma once
// A window of the module opened by its ShowModal over an owner window, both on a thread of their
// own, as the settings dialog opens the help and about windows over itself.
#include <windows.h>

#include <atomic>

#include "support/win32/WindowThread.h"

namespace fernstow::test {

using ShowModalFunction = void (*)(HWND owner);

class OverOwner {
 public:
  // Opens the window over an owner at `ownerFrame`, and waits until it shows.
  OverOwner(ShowModalFunction showModal, const wchar_t* className, RECT ownerFrame = {150, 100, 863, 680});
  // Closes the window if it is still open.
  ~OverOwner();
  OverOwner(const OverOwner&) = delete;
  OverOwner& operator=(const OverOwner&) = delete;

  HWND Owner() const { return owner_; }
  HWND Window() const { return window_; }
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  // The control that has the keyboard, once one has.
  HWND Focused() const;
  // Waits for ShowModal to return.
  bool Returned() const;
  // Whether the owner was enabled when ShowModal returned.
  bool OwnerEnabledAfter() const { return ownerEnabledAfter_; }

 private:
  std::atomic<HWND> owner_ = nullptr;
  std::atomic<bool> ownerEnabledAfter_ = false;
  WindowThread thread_;
  HWND window_ = nullptr;
};

// Where a control sits in its parent's client area.
RECT PlaceOf(HWND control);
// The screen's pixels per inch, to which the windows scale their measures.
int ScreenDpi();

}  // namespace fernstow::test
