#include <windows.h>

#include "../Notice.h"
#include "WinString.h"
#include "lang/Korean.h"

namespace platform {

void ShowWarning(const std::string& text) {
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(fernstow::ko::kNotice).c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace platform
