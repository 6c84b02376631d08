#include <gtest/gtest.h>

#include <span>

#include "platform/PathStyle.h"
#include "zip/ZipNames.h"

namespace fernstow {
namespace {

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
