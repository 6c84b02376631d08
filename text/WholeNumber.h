#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace fernstow {

// Reads a whole 32-bit number the way the platform's integer conversion does: optional leading
// blanks and sign, then decimal digits, or hexadecimal digits after "$", "x" or "0x" (up to
// eight, taken as the bits of the number). Nothing may follow; anything else gives nullopt.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text);

}  // namespace fernstow
