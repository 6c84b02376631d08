// Typing into the word lists: 100 bytes of the ANSI code page, whole characters only.
#include <gtest/gtest.h>

#include "platform/Text.h"
#include "settings/TypedText.h"

namespace fernstow {
namespace {

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

TEST(TypedText, TakesTheWholeCharactersThatFitIn100AnsiBytes) {
  // A Korean syllable takes two bytes in code page 949 and three in UTF-8 (Linux).
  const bool korean = platform::AnsiCodePage() == 949;
  ASSERT_TRUE(korean || platform::AnsiCodePage() == platform::kUtf8CodePage);
  struct Case {
    std::string kept, inserted, fitsIn949, fitsInUtf8;
  } cases[] = {
      {"", "obj tmp", "obj tmp", "obj tmp"},
      {std::string(100, 'a'), "b", "", ""},
      {std::string(99, 'a'), "bc", "b", "b"},
      {std::string(99, 'a'), "가", "", ""},
      {std::string(98, 'a'), "가나", "가", ""},
      {std::string(97, 'a'), "가", "가", "가"},
      {std::string(96, 'a'), "ab가c", "ab가", "ab"},
      {"", Repeated("가", 60), Repeated("가", 50), Repeated("가", 33)},
      {Repeated("한", 49), "글x", "글", ""},
      {std::string(150, 'a'), "b", "", ""},  // a longer text from the file takes no more
  };
  for (const Case& c : cases)
    EXPECT_EQ(FittingPart(c.kept, c.inserted), korean ? c.fitsIn949 : c.fitsInUtf8)
        << c.kept.size() << " bytes kept, inserting " << c.inserted;
}

}  // namespace
}  // namespace fernstow
