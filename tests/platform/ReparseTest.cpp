#include "platform/win32/Reparse.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Reparse, OnlySymbolicLinksAndJunctionsAreLinks) {
  constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY, kReparse = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  constexpr DWORD kCloudFiles = 0x9000001A, kDeduplicated = 0x80000013;
  EXPECT_FALSE(IsLink(kFolder, 0));
  EXPECT_TRUE(IsLink(kReparse, IO_REPARSE_TAG_SYMLINK));
  EXPECT_TRUE(IsLink(kReparse, IO_REPARSE_TAG_MOUNT_POINT));
  EXPECT_FALSE(IsLink(kReparse, kCloudFiles));  // a cloud-synced folder is walked
  EXPECT_FALSE(IsLink(FILE_ATTRIBUTE_REPARSE_POINT, kDeduplicated));
  EXPECT_TRUE(IsLink(kReparse, 0));  // how Wine shows a Unix link; Windows never gives tag 0
}

}  // namespace
}  // namespace platform
