#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Error.h"

namespace platform {

inline constexpr unsigned kUtf8CodePage = 65001;

// The system's ANSI code page: 949 on a Korean Windows, kUtf8CodePage on Linux.
unsigned AnsiCodePage();

// The exact ANSI form of a UTF-8 text, or nullopt when a character has none there.
std::optional<std::string> ToAnsi(std::string_view utf8);
std::string FromAnsi(std::string_view ansi);
// How many bytes a text takes in the ANSI code page; a character without a form there takes the
// one byte of the substitute character.
std::size_t AnsiLength(std::string_view utf8);

// The length of the valid UTF-8 sequence that starts at `at`, or 0 where none does (overlong
// forms, surrogates and stray bytes are invalid).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

// Text that is not what its encoding says: invalid UTF-8, or UTF-16 with a lone surrogate.
class TextError : public fernstow::Error {
 public:
  using fernstow::Error::Error;
};

// UTF-8 and UTF-16 (little-endian code units); invalid input throws TextError.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace platform

namespace platform {

// How a text file is stored: in the ANSI code page (with no mark), or marked UTF-8 or UTF-16.
enum class TextFileEncoding { Ansi, Utf8Bom, Utf16Le };

// File bytes to UTF-8 text; `encoding` receives how they were stored.
std::string DecodeTextFile(std::string_view bytes, TextFileEncoding& encoding);
// UTF-8 text to file bytes; ANSI that cannot hold every character is stored as UTF-16 instead,
// which the Windows profile functions read as well.
std::string EncodeTextFile(std::string_view utf8, TextFileEncoding encoding);

}  // namespace platform
