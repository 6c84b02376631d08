// The menu files' formats: XML checked for being well-formed, Thunar's file edited in place, and
// arguments quoted so that each reader gets them back whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/MenuFiles.h"
#include "cli/Quoting.h"
#include "cli/ThunarActions.h"
#include "cli/XmlScan.h"

namespace fernstow::cli {
namespace {

TEST(XmlScan, RefusesWhatIsNotWellFormed) {
  for (const char* text : {"", "<a>", "<a></b>", "<a><b></a></b>", "<a/><b/>", "text<a/>", "<a x=1/>",
                           "<a x='1' x2=\"<\"/>", "<a>&nbsp;</a>", "<a>& b</a>", "<a><!-- open</a>",
                           "<a><![CDATA[x</a>", "<a x='1'y='2'/>", "<a></a>tail", "</a>"}) {
    EXPECT_THROW(ScanXml(text), XmlError) << text;
  }
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  EXPECT_THROW(ScanXml(deep), XmlError) << "nested past any depth of actions";
}

TEST(XmlScan, FindsElementsWithTheirSpans) {
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]><!-- c -->"
      "<a k='&amp;&#65;&#x42;'><b>x &lt; y<![CDATA[<z>]]></b><c/></a>\n<?pi?>\n";
  const std::vector<XmlElement> elements = ScanXml(text);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].name, "a");
  EXPECT_EQ(elements[0].depth, 0);
  EXPECT_EQ(text.substr(elements[0].begin, elements[0].end - elements[0].begin).back(), '>');
  EXPECT_EQ(text.substr(elements[1].inner, elements[1].innerEnd - elements[1].inner), "x &lt; y<![CDATA[<z>]]>");
  EXPECT_EQ(elements[2].depth, 1);
  EXPECT_EQ(text.substr(elements[2].begin, elements[2].end - elements[2].begin), "<c/>");
}

const std::string kOurs = "<action>\n\t<unique-id>fernstow-here</unique-id>\n</action>\n";
const std::string kMine = "<action><unique-id>17-1</unique-id><name>mine &amp; yours</name></action>";

TEST(ThunarActions, AddsOursLastAndRemovesThemToTheByte) {
  for (const std::string& xml :
       {"<?xml version=\"1.0\"?>\n<actions>\n" + kMine + "\n</actions>\n", "<actions>" + kMine + "</actions>",
        "<!-- x -->\n<actions>\n  " + kMine + "\n  </actions>",
        "<?xml version=\"1.0\"?>\r\n<actions>\r\n" + kMine + "\r\n</actions>\r\n"}) {
    const std::optional<std::string> with = WithOurActions(xml, kOurs);
    ASSERT_TRUE(with) << xml;
    // Within the closing tag's line, without their last line break; in a file of CR LF lines, with CR LF.
    const bool crlf = xml.find('\r') != std::string::npos;
    const std::size_t at = with->find(crlf ? "<action>\r\n\t<unique-id>fernstow-here</unique-id>\r\n</action>"
                                           : kOurs.substr(0, kOurs.size() - 1));
    EXPECT_NE(at, std::string::npos) << *with;
    EXPECT_EQ(std::count(with->begin(), with->end(), '\r'), crlf ? std::count(with->begin(), with->end(), '\n') : 0);
    EXPECT_LT(with->find(kMine), at) << *with;
    EXPECT_NO_THROW(ScanXml(*with)) << *with;
    EXPECT_EQ(WithOurActions(*with, kOurs), with) << "a second time";
    EXPECT_EQ(WithOurActions(*with, ""), xml);
  }
}

TEST(ThunarActions, ReplacesOursWhereTheyAre) {
  const std::string old = "<action>\n\t<unique-id> fernstow-old </unique-id>\n</action>\n";
  const std::string xml = "<actions>\n" + old + kMine + "\n" + old + "</actions>\n";
  EXPECT_EQ(WithOurActions(xml, kOurs), "<actions>\n" + kOurs + kMine + "\n</actions>\n");
}

TEST(ThunarActions, LeavesAlikeNamesOfOthersAlone) {
  // Only a unique-id of an <action> under the root is read: not one deeper, not another element.
  const std::string xml =
      "<actions>\n<action><x><unique-id>fernstow-x</unique-id></x></action>\n"
      "<other><unique-id>fernstow-y</unique-id></other>\n</actions>\n";
  EXPECT_EQ(WithOurActions(xml, ""), xml);
}

TEST(ThunarActions, MakesTheFileOrFillsAnEmptyRoot) {
  const std::optional<std::string> made = WithOurActions("", kOurs);
  ASSERT_TRUE(made);
  EXPECT_NO_THROW(ScanXml(*made));
  EXPECT_NE(made->find(kOurs), std::string::npos);
  EXPECT_EQ(WithOurActions("", ""), "");
  EXPECT_EQ(WithOurActions("<actions/>\n", kOurs), "<actions>\n" + kOurs + "</actions>\n");
}

TEST(ThunarActions, RefusesAnotherRootOrBrokenXml) {
  EXPECT_EQ(WithOurActions("<menu/>", kOurs), std::nullopt);
  EXPECT_THROW(WithOurActions("<actions><action></actions>", kOurs), XmlError);
}

TEST(Quoting, ShellWordsAndExecArguments) {
  EXPECT_EQ(ShellQuoted("it's $x"), "'it'\\''s $x'");
  EXPECT_EQ(ExecArgument("/usr/bin/fernstow"), "/usr/bin/fernstow");
  EXPECT_EQ(ExecArgument("/a 100%/f"), "\"/a 100%%/f\"");
  EXPECT_EQ(ExecArgument("/a/\"$`\\'/f"), "\"/a/\\\"\\$\\`\\\\'/f\"");
  EXPECT_EQ(ExecArgument(""), "\"\"");
  EXPECT_EQ(DesktopValue("a\\b\nc\td"), "a\\\\b\\nc\\td");
  EXPECT_EQ(XmlEscaped("<&>\""), "&lt;&amp;&gt;&quot;");
}

TEST(MenuFiles, EachFileCarriesOurMarkAndTheUsersDoNot) {
  const MenuAction action{"fernstow-here", "Back up", "here"};
  EXPECT_TRUE(IsOurs(ScriptFile("/bin/f", action, "V")));
  EXPECT_TRUE(IsOurs(NemoAction("/bin/f", action)));
  EXPECT_TRUE(IsOurs(DolphinServiceMenu("/bin/f", {action})));
  EXPECT_FALSE(IsOurs("#!/bin/sh\necho " + std::string(kOurMark) + "\n"));
  // A copy of ours that the user edited above the mark is the user's, never removed.
  EXPECT_FALSE(IsOurs("#!/bin/sh\n# mine now\n" + std::string(kOurMark) + "\n"));
  EXPECT_FALSE(IsOurs("[Desktop Entry]\n" + std::string(kOurMark) + "\n"));
}

}  // namespace
}  // namespace fernstow::cli
