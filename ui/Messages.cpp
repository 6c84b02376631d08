#include "Messages.h"

#include "ThemedScope.h"
#include "lang/Korean.h"
#include "platform/win32/WinString.h"

namespace fernstow::ui {

void ShowError(HWND owner, const std::string& message) {
  ThemedScope themed;
  MessageBoxW(owner, platform::Wide(message + ".").c_str(), platform::Wide(ko::kNotice).c_str(), MB_OK | MB_ICONSTOP);
}

void ShowNotice(HWND owner, const std::string& message) {
  ThemedScope themed;
  MessageBoxW(owner, platform::Wide(message).c_str(), platform::Wide(ko::kNotice).c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace fernstow::ui
