#pragma once
// The boxes the windows tell the user things in, themed like the windows.
#include <windows.h>

#include <string>

namespace fernstow::ui {

// An error as a window shows one that ends its work: its text and a full stop, the stop icon.
void ShowError(HWND owner, const std::string& message);
// A notice with the caption "알림" and the warning icon.
void ShowNotice(HWND owner, const std::string& message);

}  // namespace fernstow::ui
