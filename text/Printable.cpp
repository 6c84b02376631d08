#include "Printable.h"

#include <cstdio>

#include "platform/Text.h"

namespace fernstow {
namespace {

// C0, DEL and C1 controls, and the characters that move or turn text on a terminal: the line and
// paragraph separators and the direction marks, embeddings, overrides and isolates, with which a
// name could show as another ("txt.exe" as "exe.txt").
bool IsControl(std::string_view piece) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(piece[i]); };
  if (piece.size() == 1) return byte(0) < 0x20 || byte(0) == 0x7F;
  if (piece.size() == 2) return byte(0) == 0xC2 && byte(1) <= 0x9F;  // U+0080 to U+009F
  if (piece.size() != 3 || byte(0) != 0xE2) return false;
  if (byte(1) == 0x80) return byte(2) == 0x8E || byte(2) == 0x8F || (byte(2) >= 0xA8 && byte(2) <= 0xAE);
  return byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;  // U+2066 to U+2069
}

// A backslash that starts what reads as an escape is escaped itself, so that no name prints
// like another; every other backslash, such as a Windows separator, stays as it is.
bool StartsEscape(std::string_view text, std::size_t i) {
  return text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'x';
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
    const std::size_t length = platform::Utf8SequenceAt(text, i);
    const std::string_view piece = text.substr(i, length == 0 ? 1 : length);
    if (length == 0 || IsControl(piece) || StartsEscape(text, i)) Escape(out, piece);
    else out += piece;
    i += piece.size();
  }
  return out;
}

}  // namespace fernstow
