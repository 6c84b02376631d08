#include <gtest/gtest.h>

#include <span>

#include "platform/PathStyle.h"
#include "platform/Text.h"
#include "zip/Records.h"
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

// An archive whose names do not all fit the ANSI code page stores every name that is not plain
// ASCII in UTF-8; otherwise each name is stored in that code page where it fits there.
TEST(ZipNames, StoredBytesAndFlagOfNamesInEitherEncoding) {
  const bool korean = platform::AnsiCodePage() == 949;
  struct Case {
    const char* name;
    bool fits, inUtf8, flagged;
  } cases[] = {
      {"proj/a.txt", true, false, false},        {"proj/a.txt", true, true, false},
      {"한글/이름.txt", korean, false, !korean}, {"한글/이름.txt", korean, true, true},
      {"한글/ไทย.txt", false, false, true},      {"한글/ไทย.txt", false, true, true},
  };
  for (const auto& c : cases) {
    const StoredName stored = StoreName(c.name, c.inUtf8);
    EXPECT_EQ(FitsAnsi(c.name), c.fits) << c.name;
    EXPECT_EQ(stored.flags, c.flagged ? kUtf8NameFlag : 0) << c.name << " " << c.inUtf8;
    EXPECT_EQ(stored.bytes, c.flagged || !korean ? c.name : *platform::ToAnsi(c.name)) << c.name << " " << c.inUtf8;
    EXPECT_EQ(ReadName(stored.bytes, stored.flags), c.name);
  }
}

}  // namespace
}  // namespace fernstow
