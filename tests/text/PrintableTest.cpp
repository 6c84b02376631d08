#include "text/Printable.h"

#include <gtest/gtest.h>

namespace fernstow {
namespace {

TEST(Printable, ControlsAndBytesThatAreNoTextAreEscaped) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"plain/한글.txt", "plain/한글.txt"},
      {"a\x1B[2Jb", "a\\x1B[2Jb"},
      {"line\nbreak\r", "line\\x0Abreak\\x0D"},
      {"del\x7F", "del\\x7F"},
      {"c1\xC2\x9B" "x", "c1\\xC2\\x9Bx"},                   // U+009B, a terminal's CSI
      {"bidi\xE2\x80\xAEtxt.exe", "bidi\\xE2\\x80\\xAEtxt.exe"},  // U+202E turns "txt.exe" around
      {"iso\xE2\x81\xA6", "iso\\xE2\\x81\\xA6"},             // U+2066
      {"bad\xFF\xFE", "bad\\xFF\\xFE"},
      {"over\xC0\xAF", "over\\xC0\\xAF"},
      {"surrogate\xED\xA0\x80", "surrogate\\xED\\xA0\\x80"},
      {"C:\\work\\x.txt", "C:\\work\\x5Cx.txt"},  // a backslash that would read as an escape
      {"C:\\work\\a.txt", "C:\\work\\a.txt"},
      {std::string("nul\0", 4), "nul\\x00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace fernstow
