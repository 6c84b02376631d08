#include "ignore/IgnoreRules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace fernstow {
namespace {

struct Case {
  const char* rules;
  const char* path;
  bool isFolder;
  std::size_t line;  // the line of the rule that matches last; 0 for none
  IgnoreCase matching = IgnoreCase::Sensitive;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << '"' << c.rules << "\" " << c.path << (c.isFolder ? "/" : "")
             << (c.matching == IgnoreCase::Insensitive ? " (any case)" : "");
}

class IgnoreRulesCase : public testing::TestWithParam<Case> {};

TEST_P(IgnoreRulesCase, MatchesAsGitDoes) {
  const Case& c = GetParam();
  const IgnoreRules rules(c.rules, c.matching);
  const IgnoreRule* rule = rules.LastMatch(c.path, c.isFolder);
  EXPECT_EQ(rule ? rule->line : 0, c.line);
}

constexpr bool kFile = false;
constexpr bool kFolder = true;
constexpr IgnoreCase kAnyCase = IgnoreCase::Insensitive;

// Each rule of the format, with git's answers (git check-ignore with the paths made in its tree).
INSTANTIATE_TEST_SUITE_P(
    Format, IgnoreRulesCase,
    testing::Values(
        // Blank lines and comments hold no rule; "\#" and "\!" are the characters themselves.
        Case{"\n# a\n\\#a\n", "# a", kFile, 0}, Case{"\n# a\n\\#a\n", "#a", kFile, 3},
        Case{"\\!a\n", "!a", kFile, 1}, Case{"\\!a\n", "a", kFile, 0},
        // Trailing spaces do not count unless escaped; a tab does; a carriage return before the
        // line end goes before the spaces; a byte order mark is read past.
        Case{"a  \n", "a", kFile, 1}, Case{"a \\  \n", "a  ", kFile, 1}, Case{"a\\\\ \n", "a\\", kFile, 1},
        Case{"a\t\n", "a", kFile, 0}, Case{"a \r\nb\r\n", "a", kFile, 1}, Case{"a\r \n", "a\r", kFile, 1},
        Case{"\xEF\xBB\xBF" "a\n", "a", kFile, 1},
        // A "\" at the end, an unclosed "[" and an unknown class match nothing.
        Case{"a\\\n", "a", kFile, 0}, Case{"[ab\n", "[ab", kFile, 0}, Case{"[[:word:]]\n", "a", kFile, 0},
        // The last rule that matches wins, a "!" rule too; the rule is returned either way.
        Case{"*.o\n!keep.o\n", "keep.o", kFile, 2}, Case{"!keep.o\n*.o\n", "keep.o", kFile, 2},
        Case{"a\n!a\na\n", "x/a", kFolder, 3},
        // A trailing "/" matches folders only, in lookups and globs alike.
        Case{"build/\n", "build", kFile, 0}, Case{"build/\n", "x/build", kFolder, 1},
        Case{"*.d/\n", "x.d", kFile, 0}, Case{"b?/\n", "bx", kFile, 0}, Case{"a\na/\n", "a", kFile, 1},
        // Without a "/" but at the end a pattern matches a name at any depth; with one it matches the
        // whole path from the file's folder.
        Case{"a.txt\n", "x/y/a.txt", kFile, 1}, Case{"/a.txt\n", "x/a.txt", kFile, 0},
        Case{"/a.txt\n", "a.txt", kFile, 1}, Case{"x/a.txt\n", "y/x/a.txt", kFile, 0},
        Case{"x/a.txt\n", "x/a.txt", kFile, 1}, Case{"x/*.txt\n", "x/a.txt", kFile, 1},
        // "*" and "?" take no "/"; "*" takes no character too.
        Case{"*.o\n", ".o", kFile, 1}, Case{"x/*\n", "x/a/b", kFile, 0}, Case{"x?y\n", "x/y", kFile, 0},
        Case{"*.tar.gz\n", "a.tar.gz", kFile, 1}, Case{"*.tar.gz\n", "a.gz", kFile, 0},
        Case{"a?c\n", "a\xC3\xA9", kFile, 0}, Case{"a??\n", "a\xC3\xA9", kFile, 1},
        // Bracket expressions: ranges, "!" and "^", "]" first, escapes, classes; never a "/".
        Case{"[a-c]x\n", "bx", kFile, 1}, Case{"[!a-c]x\n", "bx", kFile, 0}, Case{"[^a-c]x\n", "dx", kFile, 1},
        Case{"[]a]x\n", "]x", kFile, 1}, Case{"[\\]]x\n", "]x", kFile, 1}, Case{"[a-]x\n", "-x", kFile, 1},
        Case{"[[:digit:][:upper:]]x\n", "Qx", kFile, 1}, Case{"[[:space:]]x\n", "\vx", kFile, 0},
        Case{"[c-a]x\n", "c" "x", kFile, 1}, Case{"[c-a]x\n", "bx", kFile, 0}, Case{"a[/b]c\n", "a/c", kFile, 0},
        Case{"[[.a.]]x\n", "a]x", kFile, 1},
        // "**": "**/" no folder or any, "/**" all below (not the folder itself), "/**/" any folders
        // between; "***" as "**"; elsewhere a star. git matches the part up to the first wildcard by
        // itself, so a "**" right after it counts as one at the start.
        Case{"**/a\n", "a", kFile, 1}, Case{"**/a/b\n", "x/y/a/b", kFile, 1}, Case{"a/**\n", "a", kFolder, 0},
        Case{"a/**\n", "a/x/y", kFile, 1}, Case{"a/**/b\n", "a/b", kFile, 1}, Case{"a/**/b\n", "a/x/y/b", kFile, 1},
        Case{"a/***/b\n", "a/x/b", kFile, 1}, Case{"a/**b\n", "a/x/b", kFile, 0}, Case{"x**y/z\n", "xa/by/z", kFile, 0},
        Case{"x/a**/q\n", "x/ab/c/q", kFile, 1}, Case{"x/?/a**/q\n", "x/y/a/b/q", kFile, 0},
        // Letters of either case with core.ignoreCase: names and suffixes looked up, globs, ranges.
        Case{"Makefile\n", "x/makefile", kFile, 1, kAnyCase}, Case{"Makefile\n", "x/makefile", kFile, 0},
        Case{"*.O\n", "A.o", kFile, 1, kAnyCase}, Case{"/Build/X\n", "build/x", kFile, 1, kAnyCase},
        Case{"[A-Z]x\n", "ax", kFile, 1, kAnyCase}, Case{"[Z-a]x\n", "zx", kFile, 1, kAnyCase},
        Case{"[Z-a]x\n", "Yx", kFile, 0, kAnyCase}, Case{"[[:upper:]]x\n", "ax", kFile, 1, kAnyCase},
        // git lowers the name's letter and compares it with a member as written.
        Case{"[A]x\n", "Ax", kFile, 0, kAnyCase}, Case{"[a]x\n", "Ax", kFile, 1, kAnyCase},
        Case{"[!A]x\n", "ax", kFile, 1, kAnyCase}));

TEST(IgnoreRules, KeepsThePatternAsWrittenWithoutTheSpacesThatDoNotCount) {
  const IgnoreRules rules("# x\n!build/  \r\n", IgnoreCase::Sensitive);
  const IgnoreRule* rule = rules.LastMatch("build", true);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->line, 2u);
  EXPECT_EQ(rule->pattern, "!build/");
  EXPECT_TRUE(rule->negated);
}

TEST(IgnoreRules, EmptyWithoutAPattern) {
  EXPECT_TRUE(IgnoreRules("\n# only a comment\n   \n", IgnoreCase::Sensitive).Empty());
  EXPECT_FALSE(IgnoreRules("a", IgnoreCase::Sensitive).Empty());
}

// The lookups find a plain name, a suffix or a path; an earlier glob must not hide a later lookup,
// nor a lookup a later glob.
TEST(IgnoreRules, LookupsAndGlobsKeepTheFileOrder) {
  const IgnoreRules rules("*.o\nx?.o\n!xy.o\nx*\n", IgnoreCase::Sensitive);
  EXPECT_EQ(rules.LastMatch("a/xy.o", false)->line, 4u);
  EXPECT_EQ(rules.LastMatch("a/b.o", false)->line, 1u);
  const IgnoreRules reversed("x*\nx?.o\n!xy.o\n", IgnoreCase::Sensitive);
  EXPECT_EQ(reversed.LastMatch("xy.o", false)->line, 3u);
  EXPECT_EQ(reversed.LastMatch("xz.o", false)->line, 2u);
}

}  // namespace
}  // namespace fernstow
