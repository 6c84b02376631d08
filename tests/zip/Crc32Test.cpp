#include <gtest/gtest.h>

#include <string>

#include "zip/Crc32.h"

namespace fernstow {
namespace {

TEST(Crc32, KnownValuesAndPieces) {
  EXPECT_EQ(Crc32(0, "abc", 3), 0x352441C2u);
  EXPECT_EQ(Crc32(0, "", 0), 0u);
  const std::string text = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(Crc32(0, text.data(), text.size()), 0x414FA339u);
  for (std::size_t cut = 0; cut <= text.size(); ++cut)
    EXPECT_EQ(Crc32(Crc32(0, text.data(), cut), text.data() + cut, text.size() - cut), 0x414FA339u);
}

}  // namespace
}  // namespace fernstow
