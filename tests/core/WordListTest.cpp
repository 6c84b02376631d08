#include "core/WordList.h"

#include <gtest/gtest.h>

#include "core/Assertion.h"

namespace fernstow {
namespace {

TCfg WithLists(const std::string& ext, const std::string& dir) {
  TCfg cfg;
  cfg.Ext = ext;
  cfg.Dir = dir;
  return cfg;
}

TEST(WordList, ExtListComparesDotAndWordWithTheExtension) {
  struct Case {
    const char* ext;
    const char* file;
    bool excluded;
  } cases[] = {
      {"bak  log", "a.BAK", true},  {"bak  log", "b.log", true},   {"bak  log", "c.lo", false},
      {" bak ", "x.bak", true},     {".bak", "x.bak", false},      {"bak\tlog", "x.bak", false},
      {"bak\tlog", "x.log", false}, {"", "x.bak", false},          {"bak", "bak", false},
      {"bak", "x.", false},         {"   ", "x.", false},          {"Temp", "d.tmp.TEMP", true},
      {"obj", "dir.obj/x", false},  {"한글", "파일.한글", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtWordExcluding(c.file, WithLists(c.ext, "")).has_value(), c.excluded) << '"' << c.ext << "\" " << c.file;
}

TEST(WordList, DirListComparesWholeFolderNames) {
  struct Case {
    const char* dir;
    const char* folder;
    bool excluded;
  } cases[] = {
      {"Debug Release", "debug", true},  {"Debug Release", "RELEASE", true}, {"Debug Release", "My Debug", false},
      {"Debug   Release", "Release", true}, {"Debug", "Debugger", false},   {"", "Debug", false},
      {"Debug\tRelease", "Debug", false}, {"Debug\tRelease", "Debug\tRelease", true}, {".git", ".git", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DirWordExcluding(c.folder, WithLists("", c.dir)).has_value(), c.excluded) << '"' << c.dir << "\" " << c.folder;
}

TEST(WordList, CollapseSpacesTrimsAndFoldsRunsOfSpacesOnly) {
  EXPECT_EQ(CollapseSpaces("  a   b\t\tc \r\n"), "a b\t\tc");
  EXPECT_EQ(CollapseSpaces("\x01 x \x02"), "x");
  EXPECT_EQ(CollapseSpaces("    "), "");
}

TEST(WordList, StrFindTakesTheTokenAndMovesPastTheDelimiter) {
  int pos = 1;
  EXPECT_EQ(StrFind("ab,,c", ',', pos), "ab");
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(StrFind("ab,,c", ',', pos), "");
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(StrFind("ab,,c", ',', pos), "c");
  EXPECT_EQ(pos, 6);
}

TEST(WordList, ProgrammingErrorsRaiseAssertionsNamingTheUnit) {
  int pos = 6;
  try {
    StrFind("ab,,c", ',', pos);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("StrFind()::String[6] Index 오류 (uZip, line ")) << e.what();
  }
  pos = 0;
  EXPECT_THROW(StrFind("ab", ',', pos), EAssertionFailed);
  try {
    ScanStr("1 2", "%d %x", {});
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("%x 타입 오류 (uZip, line ")) << e.what();
  }
}

TEST(WordList, ScanStrReadsValuesByItsFormat) {
  int number = 0;
  float real = 0;
  std::string word;
  EXPECT_EQ(ScanStr("  12   3.5  word more", "%d %f %s", {&number, &real, &word}), 3);
  EXPECT_EQ(number, 12);
  EXPECT_FLOAT_EQ(real, 3.5f);
  EXPECT_EQ(word, "word");
  EXPECT_EQ(ScanStr("7,x", "%d,%s", {&number, &word}), 2);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(word, "x");
  EXPECT_EQ(ScanStr("a=1", "b=%d", {&number}), 0);  // a literal that differs stops the walk
  EXPECT_EQ(ScanStr("", "%s", {&word}), 0);
  EXPECT_THROW(ScanStr("zz", "%d", {&number}), EConvertError);
}

}  // namespace
}  // namespace fernstow
