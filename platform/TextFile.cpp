// Text file encodings, the same on every system; only the ANSI code page differs.
#include "Text.h"

namespace platform {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Bom = "\xFF\xFE";

}  // namespace

std::string DecodeTextFile(std::string_view bytes, TextFileEncoding& encoding) {
  if (bytes.starts_with(kUtf8Bom)) {
    encoding = TextFileEncoding::Utf8Bom;
    return std::string(bytes.substr(kUtf8Bom.size()));
  }
  if (bytes.starts_with(kUtf16Bom)) {
    encoding = TextFileEncoding::Utf16Le;
    std::u16string units;
    for (std::size_t i = kUtf16Bom.size(); i + 1 < bytes.size(); i += 2)
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return Utf16ToUtf8(units);
  }
  encoding = TextFileEncoding::Ansi;
  return FromAnsi(bytes);
}

std::string EncodeTextFile(std::string_view utf8, TextFileEncoding encoding) {
  if (encoding == TextFileEncoding::Utf8Bom) return std::string(kUtf8Bom) + std::string(utf8);
  if (encoding == TextFileEncoding::Ansi) {
    if (auto ansi = ToAnsi(utf8)) return *ansi;
  }
  std::string bytes(kUtf16Bom);
  for (char16_t unit : Utf8ToUtf16(utf8)) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace platform
