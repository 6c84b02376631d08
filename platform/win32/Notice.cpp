#include <windows.h>

#include "../Notice.h"
#include "WinString.h"

namespace platform {

void ShowWarning(const std::string& text) {
  MessageBoxW(nullptr, Wide(text).c_str(), L"알림", MB_OK | MB_ICONWARNING);
}

}  // namespace platform
