#include "platform/Text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Text, Utf8AndUtf16RoundTrip) {
  const std::string text = "a한글€😀";
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  EXPECT_EQ(Utf8ToUtf16("😀").size(), 2u);
  for (const char* bad : {"\xFF", "\xC0\x80", "\xED\xA0\x80", "\xE0\x80", "a\xC3"})
    EXPECT_THROW(Utf8ToUtf16(bad), TextError) << testing::PrintToString(bad);
}

TEST(Text, AnsiFormIsExactOrAbsent) {
  if (AnsiCodePage() == 949) {
    EXPECT_EQ(ToAnsi("한글 a"), std::string("\xC7\xD1\xB1\xDB a"));
    EXPECT_EQ(FromAnsi("\xC7\xD1\xB1\xDB"), "한글");
    EXPECT_EQ(ToAnsi("अ"), std::nullopt);  // Devanagari has no form in code page 949
    EXPECT_EQ(ToAnsi("é"), std::nullopt);  // no best-fit "e" either
  } else {
    ASSERT_EQ(AnsiCodePage(), 65001u);
    EXPECT_EQ(ToAnsi("한글 अ"), "한글 अ");
    EXPECT_EQ(ToAnsi("\xFF"), "\xFF");  // a Linux name or setting may hold any bytes: they are kept
    return;
  }
  EXPECT_EQ(ToAnsi("\xFF"), std::nullopt);
}

TEST(Text, TextFilesKeepTheirEncoding) {
  TextFileEncoding encoding{};
  EXPECT_EQ(DecodeTextFile(std::string("\xFF\xFE" "a\0\x5C\xD5", 6), encoding), "a한");
  EXPECT_EQ(encoding, TextFileEncoding::Utf16Le);
  EXPECT_EQ(EncodeTextFile("a한", encoding), std::string("\xFF\xFE" "a\0\x5C\xD5", 6));
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBFx", encoding), "x");
  EXPECT_EQ(encoding, TextFileEncoding::Utf8Bom);
  EXPECT_EQ(DecodeTextFile("plain", encoding), "plain");
  EXPECT_EQ(encoding, TextFileEncoding::Ansi);
  EXPECT_EQ(EncodeTextFile("plain", TextFileEncoding::Ansi), "plain");
}

}  // namespace
}  // namespace platform
