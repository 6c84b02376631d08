// On Linux the ANSI code page is UTF-8: every valid text has its exact form already.
#include <stdexcept>

#include "../Text.h"

namespace platform {

unsigned AnsiCodePage() { return 65001; }

std::optional<std::string> ToAnsi(std::string_view utf8) {
  try {
    Utf8ToUtf16(utf8);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  return std::string(utf8);
}

std::string FromAnsi(std::string_view ansi) { return std::string(ansi); }

}  // namespace platform
