/*
 * Parses a signed 32-bit whole number: decimal digits with range checks, or up to eight
 * hexadecimal digits taken as raw bits; any other character gives nullopt.
 */
#include "WholeNumber.h"

namespace fernstow {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The digits after a hexadecimal prefix, or nullopt when the text has none.
std::optional<std::string_view> HexDigits(std::string_view text) {
  if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) return text.substr(1);
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return text.substr(2);
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> ReadWholeNumber(std::string_view text) {
  while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  if (const auto hex = HexDigits(text)) {
    // Eight digits at most fit 32 bits: "$FFFFFFFF" reads as -1, and a minus then negates that, so
    // "-$FFFFFFFF" gives 1.
    if (hex->empty() || hex->size() > 8) return std::nullopt;
    for (char c : *hex) {
      if (HexDigit(c) < 0) return std::nullopt;
      value = value * 16 + HexDigit(c);
    }
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  } else {
    if (text.empty()) return std::nullopt;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      // Allowing 2147483648 while reading admits "-2147483648"; the check after the loop refuses
      // it without a minus, and stopping here keeps the 64-bit value from overflowing.
      if (value > 2147483648LL) return std::nullopt;
    }
    if (!negative && value > 2147483647LL) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace fernstow
