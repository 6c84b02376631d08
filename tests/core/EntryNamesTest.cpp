#include "core/EntryNames.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/PathStyle.h"

namespace fernstow {
namespace {

// Writes a path with '|' standing for the system's separator.
std::string P(std::string text) {
  std::replace(text.begin(), text.end(), '|', platform::kSeparator);
  return text;
}

TEST(EntryNames, RelativeToTheDeepestFolderHoldingTheSelection) {
  struct Case {
    std::vector<std::string> folders;
    std::string file, name;
  } cases[] = {
      {{"|w|Alpha"}, "|w|Alpha|src|main.cpp", "Alpha|src|main.cpp"},
      {{"|w|Alpha", "|w|Beta"}, "|w|Beta|b.txt", "Beta|b.txt"},
      {{"|w|p1|X", "|w|p2|X"}, "|w|p2|X|a.txt", "p2|X|a.txt"},
      {{"|Alpha"}, "|Alpha|x.pas", "Alpha|x.pas"},  // the root as base folder: no root in the name
  };
  for (const auto& c : cases) {
    std::vector<std::string> folders;
    for (const auto& folder : c.folders) folders.push_back(P(folder));
    EXPECT_EQ(EntryName(P(c.file), NameStart(folders)), P(c.name)) << c.file;
  }
}

TEST(EntryNames, DrivesGiveNamesWithoutTheRootOrTheDriveColon) {
  if (!platform::kHasDrives) GTEST_SKIP() << "this system has no drives";
  EXPECT_EQ(EntryName("C:\\Alpha\\x.pas", NameStart({"C:\\Alpha"})), "Alpha\\x.pas");
  EXPECT_EQ(EntryName("C:\\Alpha\\x.pas", NameStart({"C:\\Alpha", "C:\\Beta"})), "Alpha\\x.pas");
  // Two drives share no folder: each name keeps its drive letter as a folder.
  const std::size_t start = NameStart({"C:\\a\\X", "D:\\a\\X"});
  EXPECT_EQ(EntryName("C:\\a\\X\\f", start), "C\\a\\X\\f");
  EXPECT_EQ(EntryName("D:\\a\\X\\f", start), "D\\a\\X\\f");
}

}  // namespace
}  // namespace fernstow
