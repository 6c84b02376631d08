#include "text/WholeNumber.h"

#include <gtest/gtest.h>

namespace fernstow {
namespace {

TEST(WholeNumber, ReadsAsThePlatformConversionDoes) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"0", 0},          {"42", 42},          {"  7", 7},          {"-1", -1},
      {"+3", 3},         {"$10", 16},         {"x10", 16},         {"X1f", 31},
      {"0x10", 16},      {"0X0", 0},          {"-$10", -16},       {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},             {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},           {"$123456789", std::nullopt},
      {"", std::nullopt}, {" ", std::nullopt}, {"yes", std::nullopt}, {"1 ", std::nullopt},
      {"1a", std::nullopt}, {"$", std::nullopt}, {"0x", std::nullopt}, {"--1", std::nullopt},
      {"old", std::nullopt}, {"1.5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace fernstow
