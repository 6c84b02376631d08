#pragma once
// Text shown on a terminal: a name can hold any bytes, and control characters in it could clear
// the screen or forge output.
#include <string>
#include <string_view>

namespace fernstow {

// `text` with every control character (C0, DEL, C1, and those that turn the direction of text),
// every byte that is not part of valid UTF-8 and every backslash followed by "x" written as \xHH;
// all else as it is.
std::string Printable(std::string_view text);

}  // namespace fernstow
