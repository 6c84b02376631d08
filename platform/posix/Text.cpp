// On Linux the ANSI code page is UTF-8, and a file name or a text may hold any bytes: they are
// their own ANSI form, kept as they are.
#include "../Text.h"

namespace platform {

unsigned AnsiCodePage() { return kUtf8CodePage; }

std::optional<std::string> ToAnsi(std::string_view utf8) { return std::string(utf8); }

std::size_t AnsiLength(std::string_view utf8) { return utf8.size(); }

std::string FromAnsi(std::string_view ansi) { return std::string(ansi); }

}  // namespace platform
