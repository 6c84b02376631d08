#include <gtest/gtest.h>

#include "zip/DosTime.h"

namespace fernstow {
namespace {

TEST(DosTime, ConvertsBothWaysAndClampsTheRange) {
  EXPECT_EQ(ToDos({2007, 9, 15, 10, 20, 30}).time, 0x528F);
  EXPECT_EQ(ToDos({2007, 9, 15, 10, 20, 30}).date, 0x372F);
  EXPECT_EQ(FromDos({0x528F, 0x372F}), (platform::DateTime{2007, 9, 15, 10, 20, 30}));
  EXPECT_EQ(FromDos(ToDos({1970, 1, 1, 0, 0, 0})), (platform::DateTime{1980, 1, 1, 0, 0, 0}));
  EXPECT_EQ(FromDos(ToDos({2200, 1, 1, 0, 0, 0})), (platform::DateTime{2107, 12, 31, 23, 59, 58}));
  for (DosDateTime bad : {DosDateTime{0, 0}, DosDateTime{0, 0x372F & ~0x1F}, DosDateTime{24 << 11, 0x372F},
                          DosDateTime{0, (27 << 9) | (2 << 5) | 29}, DosDateTime{0, (13 << 5) | 1}})
    EXPECT_FALSE(FromDos(bad));
  EXPECT_TRUE(FromDos({0, (28 << 9) | (2 << 5) | 29}));  // 2008 is a leap year
}

}  // namespace
}  // namespace fernstow
