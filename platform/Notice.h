#pragma once
#include <string>

namespace platform {

// Tells the user a warning: a message box captioned "알림" on Windows, stderr elsewhere.
void ShowWarning(const std::string& text);

}  // namespace platform
