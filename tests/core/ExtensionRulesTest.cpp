#include "core/ExtensionRules.h"

#include <gtest/gtest.h>

namespace fernstow {
namespace {

TEST(ExtensionRules, DefaultsLeaveOutTheBuildJunkOnly) {
  const TCfg cfg = DefaultCfg();
  for (const char* name : {"a.tds", "a.ilk", "a.ils", "a.il", "Build.OBJ", "a.pch", "a.sbr", "a.ncb", "a.idb",
                           "a.pdb", "a.aps", "a.zip", "a.alz", "a.RAR", "a.tmp"})
    EXPECT_TRUE(ExtRowExcluding(name, cfg)) << name;
  for (const char* name : {"a.exe", "a.dcu", "a.~cpp", "a.pas~", "build.obj.txt", "noext", "ends.", "a.cpp",
                           "dir.obj/a.cpp", "a.objx", "a.zi"})
    EXPECT_FALSE(ExtRowExcluding(name, cfg)) << name;
}

TEST(ExtensionRules, EachRowFiresOnlyWithItsGroupAndItemFlags) {
  struct Row {
    bool TCfg::*group;
    bool TCfg::*item;
    std::vector<const char*> excluded;
  } rows[] = {
      {&TCfg::CBuilder, &TCfg::CBuilder1, {"x.tds"}},
      {&TCfg::CBuilder, &TCfg::CBuilder2, {"x.ilk", "x.ils", "x.il"}},
      {&TCfg::CBuilder, &TCfg::CBuilder3, {"x.obj"}},
      {&TCfg::CBuilder, &TCfg::CBuilder4, {"x.~cpp", "x.~pas", "x.~"}},
      {&TCfg::CBuilder, &TCfg::CBuilder5, {"x.exe"}},
      {&TCfg::VC, &TCfg::VC1, {"x.pch"}},
      {&TCfg::VC, &TCfg::VC2, {"x.ilk"}},
      {&TCfg::VC, &TCfg::VC3, {"x.obj"}},
      {&TCfg::VC, &TCfg::VC4, {"x.~h"}},
      {&TCfg::VC, &TCfg::VC5, {"x.exe"}},
      {&TCfg::VC, &TCfg::VC6, {"x.sbr", "x.ncb", "x.idb", "x.pdb", "x.aps"}},
      {&TCfg::Delphi, &TCfg::Delphi1, {"x.dcu"}},
      {&TCfg::Delphi, &TCfg::Delphi2, {"x.pas~", "x.~"}},
      {&TCfg::Delphi, &TCfg::Delphi3, {"x.exe"}},
      {&TCfg::User, &TCfg::UserExe, {"x.exe"}},
      {&TCfg::User, &TCfg::UserZip, {"x.zip", "x.alz", "x.rar"}},
      {&TCfg::User, &TCfg::UserTmp, {"x.tmp"}},
  };
  for (const auto& row : rows) {
    for (const char* name : row.excluded) {
      TCfg both, itemOnly, groupOnly;
      both.*row.group = both.*row.item = true;
      itemOnly.*row.item = true;
      groupOnly.*row.group = true;
      EXPECT_TRUE(ExtRowExcluding(name, both)) << name;
      EXPECT_FALSE(ExtRowExcluding(name, itemOnly)) << name << ": item on under a group that is off";
      EXPECT_FALSE(ExtRowExcluding(name, groupOnly)) << name;
    }
  }
}

TEST(ExtensionRules, TildePatternsAreNotInterchangeable) {
  TCfg delphi;
  delphi.Delphi = delphi.Delphi2 = true;
  EXPECT_TRUE(ExtRowExcluding("x.pas~", delphi));
  EXPECT_FALSE(ExtRowExcluding("x.~pas", delphi));
  TCfg builder;
  builder.CBuilder = builder.CBuilder4 = true;
  EXPECT_TRUE(ExtRowExcluding("x.~pas", builder));
  EXPECT_FALSE(ExtRowExcluding("x.pas~", builder));
}

TEST(ExtensionRules, RuleMatchesNeedsItsFlagAndComparesPlainPatternsExactly) {
  EXPECT_FALSE(RuleMatches(false, ".obj", ".obj"));
  EXPECT_TRUE(RuleMatches(true, ".obj", ".obj"));
  EXPECT_FALSE(RuleMatches(true, ".obj", ".ob?"));  // "?" without "*" is literal
  EXPECT_TRUE(RuleMatches(true, ".ob?", ".ob?"));
  EXPECT_TRUE(RuleMatches(true, ".ilk", ".il*"));
}

TEST(WildMatch, MatchesStarsAndQuestionMarks) {
  struct Case {
    const char* text;
    const char* mask;
    bool match;
  } cases[] = {
      {".ilk", ".il*", true},   {".il", ".il*", true},    {".i", ".il*", false},  {".ILK", ".il*", true},
      {".~", ".~*", true},      {".~cpp", ".~*", true},   {".c~pp", ".~*", false}, {".pas~", ".*~", true},
      {".~", ".*~", true},      {".~pas", ".*~", false},  {"abc", "a?c", true},    {"abc", "a?d", false},
      {"abcbcd", "a*bcd", true}, {"abcbce", "a*bcd", false}, {"", "*", true},     {"", "", true},
      {"a", "", false},         {"", "a", false},         {"ab", "a**", true},     {"xaxb", "*a*b", true},
      {"mississippi", "m*iss*ppi", true}, {"mississippi", "m*iss*ppx", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WildMatch(c.text, c.mask), c.match) << c.text << " ~ " << c.mask;
}

TEST(WildMatch, DoubleByteCharactersMatchOnlyIdenticalCharactersOfTheirCodePage) {
  // 0xB0 leads a double-byte character in code page 949 but is a single character in 932;
  // 0x83 leads one in both. A trail byte is compared exactly, never without regard to case.
  struct Case {
    const char* text;
    const char* mask;
    unsigned codePage;
    bool match;
  } cases[] = {
      {"\xB0\x61", "\xB0\x41", 949, false},    {"\xB0\x61", "\xB0\x41", 932, true},
      {"\xB0\x61", "\xB0\x41", 65001, true},   {"\xB0\x61", "\xB0\x61", 949, true},
      {"\x83\x61", "\x83\x41", 932, false},    {"\x83\x61", "\x83\x41", 949, false},
      {"x\xB0\x61", "*\xB0\x41", 949, false},  {"x\xB0\x61", "*\xB0\x41", 932, true},
      {"x\xB0\x41", "*\xB0\x41", 949, true},   {"\xB0\x41\xB0\x42", "*\xB0\x42", 949, true},
      {"\xC7\xD1.TXT", "*.txt", 949, true},    {"\xC7\xD1", "?\xD1", 949, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildMatch(c.text, c.mask, c.codePage), c.match) << testing::PrintToString(c.text) << " ~ "
                                                               << testing::PrintToString(c.mask) << " cp"
                                                               << c.codePage;
}

}  // namespace
}  // namespace fernstow
