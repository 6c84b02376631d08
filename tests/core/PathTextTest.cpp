#include "core/PathText.h"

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

TEST(PathText, LowersOnlyAToZAndTrimsControlCodes) {
  EXPECT_EQ(LowerAscii("AbZ.OBJ Ä한"), "abz.obj Ä한");
  EXPECT_EQ(TrimControls("\t \x01 a b\r\n "), "a b");
  EXPECT_EQ(TrimControls(" \x1f "), "");
  EXPECT_EQ(WithoutTrailingSeparator(P("|a|")), P("|a"));
}

}  // namespace
}  // namespace fernstow
