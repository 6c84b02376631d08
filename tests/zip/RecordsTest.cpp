#include <gtest/gtest.h>

#include <span>

#include "platform/PathStyle.h"
#include "zip/Crc32.h"
#include "zip/DosTime.h"
#include "zip/ZipNames.h"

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

TEST(DosTime, ConvertsBothWaysAndClampsTheRange) {
  EXPECT_EQ(ToDos({2007, 9, 15, 10, 20, 30}).time, 0x528F);
  EXPECT_EQ(ToDos({2007, 9, 15, 10, 20, 30}).date, 0x372F);
  EXPECT_EQ(FromDos({0x528F, 0x372F}), (platform::DateTime{2007, 9, 15, 10, 20, 30}));
  EXPECT_EQ(FromDos(ToDos({1970, 1, 1, 0, 0, 0})), (platform::DateTime{1980, 1, 1, 0, 0, 0}));
  EXPECT_EQ(FromDos(ToDos({2200, 1, 1, 0, 0, 0})), (platform::DateTime{2107, 12, 31, 23, 59, 58}));
  for (DosDateTime bad : {DosDateTime{0, 0}, DosDateTime{0, 0x372F & ~0x1F}, DosDateTime{24 << 11, 0x372F},
                          DosDateTime{0, (27 << 9) | (2 << 5) | 29}, DosDateTime{0, (13 << 5) | 1}})
    EXPECT_THROW(FromDos(bad), std::invalid_argument);
  EXPECT_NO_THROW(FromDos({0, (28 << 9) | (2 << 5) | 29}));  // 2008 is a leap year
}

TEST(ZipNames, StoredFormsOfNames) {
  struct Case {
    const char* name;
    const char* zip;
  };
  // Windows paths: "\\" separates folders, and a drive or a network share is no part of a name.
  const Case windows[] = {
      {"proj\\a.txt", "proj/a.txt"},           {"C:\\work\\x.txt", "work/x.txt"},
      {"\\\\srv\\share\\dir\\x.txt", "dir/x.txt"}, {"proj/sub/", "proj/sub/"},
      {"a.txt", "a.txt"},
  };
  // Elsewhere "\\" and ":" are characters of a name like any other; a leading "/" goes.
  const Case posix[] = {
      {"proj/a.txt", "proj/a.txt"},     {"a\\b.txt", "a\\b.txt"},       {"x:/inner.txt", "x:/inner.txt"},
      {"\\\\srv\\x", "\\\\srv\\x"}, {"/abs/a.txt", "abs/a.txt"},   {"C:\\work\\x.txt", "C:\\work\\x.txt"},
  };
  for (const auto& c : platform::kHasDrives ? std::span<const Case>(windows) : std::span<const Case>(posix)) {
    EXPECT_EQ(ToZipName(c.name), c.zip) << c.name;
  }
  if (platform::kHasDrives) {
    EXPECT_EQ(ToDosName("C:\\work/x.txt"), "work\\x.txt");
  }
}

}  // namespace
}  // namespace fernstow
