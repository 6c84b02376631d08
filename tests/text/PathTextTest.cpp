#include "text/PathText.h"

#include <gtest/gtest.h>

#include "platform/PathStyle.h"

namespace fernstow {
namespace {

// Writes a path with '|' standing for the system's separator.
std::string P(std::string text) {
  for (char& c : text)
    if (c == '|') c = platform::kSeparator;
  return text;
}

TEST(PathText, SplitsFolderNameAndExtension) {
  struct Case {
    std::string path, folder, name, ext;
  } cases[] = {
      {"|work|Alpha", "|work|", "Alpha", ""},
      {"|work|Alpha|src|Main.CPP", "|work|Alpha|src|", "Main.CPP", ".CPP"},
      {"|work|a.b|noext", "|work|a.b|", "noext", ""},
      {"|work|build.obj.txt", "|work|", "build.obj.txt", ".txt"},
      {"|work|.obj", "|work|", ".obj", ".obj"},
      {"|work|dot.", "|work|", "dot.", "."},
      {"|", "|", "", ""},
      {"name", "", "name", ""},
      {"|한글|파일.확장", "|한글|", "파일.확장", ".확장"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderPart(P(c.path)), P(c.folder)) << c.path;
    EXPECT_EQ(FileNamePart(P(c.path)), c.name) << c.path;
    EXPECT_EQ(Extension(P(c.path)), c.ext) << c.path;
  }
}

TEST(PathText, DriveColonEndsTheFolderPartWhereThereAreDrives) {
  if (!platform::kHasDrives) GTEST_SKIP() << "this system has no drives";
  EXPECT_EQ(FolderPart("C:\\"), "C:\\");
  EXPECT_EQ(FileNamePart("C:\\"), "");
  EXPECT_EQ(FolderPart("C:x.txt"), "C:");
  EXPECT_EQ(FileNamePart("C:x.txt"), "x.txt");
}

TEST(PathText, TheDeepestCommonFolder) {
  struct Case {
    std::vector<std::string> paths;
    std::string common;
  } cases[] = {
      {{"|w|Alpha"}, "|w|"},
      {{"|w|Alpha", "|w|Beta"}, "|w|"},
      {{"|w|p1|X", "|w|p2|X"}, "|w|"},
      {{"|w|ab|X", "|w|ac|X"}, "|w|"},  // a common beginning of names is no common folder
      {{"|w|p|X", "|w|p|X|deeper"}, "|w|p|"},
      {{"|w|X", "|other|X"}, "|"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    for (const auto& path : c.paths) paths.push_back(P(path));
    EXPECT_EQ(CommonFolder(paths), P(c.common)) << testing::PrintToString(c.paths);
  }
  if (platform::kHasDrives) {
    EXPECT_EQ(CommonFolder({"C:\\a\\X", "D:\\a\\X"}), "");
    EXPECT_EQ(CommonFolder({"C:\\Work\\X", "c:\\work\\Y"}), "C:\\Work\\");
  }
}

TEST(PathText, JoinsWithOneSeparator) {
  EXPECT_EQ(JoinPath(P("|w|Alpha"), "a.txt"), P("|w|Alpha|a.txt"));
  EXPECT_EQ(JoinPath(P("|w|Alpha|"), "a.txt"), P("|w|Alpha|a.txt"));
  EXPECT_EQ(JoinPath(P("|"), "a.txt"), P("|a.txt"));
}

TEST(PathText, FullPathsAndWhatLiesWithin) {
  EXPECT_TRUE(IsFullPath(platform::kHasDrives ? "C:\\w\\backups" : "/w/backups"));
  EXPECT_FALSE(IsFullPath("backups"));
  EXPECT_FALSE(IsFullPath(""));
  EXPECT_TRUE(IsWithin(P("|w|a|b"), P("|w|a")));
  EXPECT_TRUE(IsWithin(P("|w|a"), P("|w|a")));
  EXPECT_FALSE(IsWithin(P("|w|ab"), P("|w|a")));
  EXPECT_TRUE(IsWithin(P("|w"), P("|")));
  if (platform::kHasDrives) {
    EXPECT_TRUE(IsFullPath("C:\\"));
    EXPECT_TRUE(IsFullPath("\\\\server\\share"));
    EXPECT_FALSE(IsFullPath("C:relative"));
  }
}

TEST(PathText, LowersOnlyAToZAndTrimsControlCodes) {
  EXPECT_EQ(LowerAscii("AbZ.OBJ Ä한"), "abz.obj Ä한");
  EXPECT_EQ(TrimControls("\t \x01 a b\r\n "), "a b");
  EXPECT_EQ(TrimControls(" \x1f "), "");
  EXPECT_EQ(WithoutTrailingSeparator(P("|a|")), P("|a"));
}

}  // namespace
}  // namespace fernstow
