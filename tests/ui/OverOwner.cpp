#include "OverOwner.h"

#include "support/win32/WindowDriving.h"

namespace fernstow::test {

OverOwner::OverOwner(ShowModalFunction showModal, const wchar_t* className, RECT ownerFrame)
    : thread_([this, showModal, ownerFrame] {
        const RECT& r = ownerFrame;
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        showModal(owner_);
        ownerEnabledAfter_ = IsWindowEnabled(owner_);
        DestroyWindow(owner_);
      }),
      window_(WaitForWindow(thread_.Id(), className)) {}

OverOwner::~OverOwner() {
  if (!thread_.Ended()) PostMessageW(window_, WM_CLOSE, 0, 0);
}

HWND OverOwner::Focused() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  WaitFor([&] { return GetGUIThreadInfo(thread_.Id(), &info) && IsChild(window_, info.hwndFocus); });
  return info.hwndFocus;
}

bool OverOwner::Returned() const {
  return WaitFor([&] { return thread_.Ended(); });
}

RECT PlaceOf(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace fernstow::test
