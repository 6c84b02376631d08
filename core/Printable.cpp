#include "Printable.h"

#include <cstdio>

namespace fernstow {
namespace {

unsigned char At(std::string_view s, std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

bool Continues(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// The length of the valid UTF-8 sequence at `i`, or 0 (overlong forms and surrogates are invalid).
std::size_t SequenceAt(std::string_view s, std::size_t i) {
  const unsigned char lead = At(s, i), second = At(s, i + 1);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return Continues(second) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const bool ok = Continues(second) && !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second > 0x9F);
    return ok && Continues(At(s, i + 2)) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const bool ok = Continues(second) && !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second > 0x8F);
    return ok && Continues(At(s, i + 2)) && Continues(At(s, i + 3)) ? 4 : 0;
  }
  return 0;
}

bool IsControl(std::string_view s, std::size_t i, std::size_t length) {
  const unsigned char lead = At(s, i);
  if (length == 1) return lead < 0x20 || lead == 0x7F;
  return length == 2 && lead == 0xC2 && At(s, i + 1) <= 0x9F;  // U+0080 to U+009F
}

void Escape(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
    out += hex;
  }
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceAt(text, i);
    const std::string_view piece = text.substr(i, length == 0 ? 1 : length);
    if (length == 0 || IsControl(text, i, length)) Escape(out, piece);
    else out += piece;
    i += piece.size();
  }
  return out;
}

}  // namespace fernstow
