#include "XmlScan.h"

#include <cctype>

namespace fernstow::cli {
namespace {

bool NameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}
bool NameChar(char c) { return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }
bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Scanner {
 public:
  explicit Scanner(const std::string& text) : text_(text) {}

  std::vector<XmlElement> Document() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    bool rootSeen = false;
    for (SkipSpace(); at_ < text_.size(); SkipSpace()) {
      if (Misc()) continue;
      if (rootSeen || !Ahead("<") || Ahead("</")) Fail("text outside the root element");
      if (Ahead("<!DOCTYPE")) {
        Doctype();
        continue;
      }
      Element(0);
      rootSeen = true;
    }
    if (!rootSeen) Fail("no root element");
    return elements_;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw XmlError(what + " at byte " + std::to_string(at_)); }
  bool Ahead(const char* s) const { return text_.compare(at_, std::char_traits<char>::length(s), s) == 0; }
  void SkipSpace() {
    while (at_ < text_.size() && Space(text_[at_])) ++at_;
  }
  void Through(const char* end, const char* what) {
    const std::size_t found = text_.find(end, at_);
    if (found == std::string::npos) Fail(std::string("an unclosed ") + what);
    at_ = found + std::char_traits<char>::length(end);
  }
  // A comment or a processing instruction.
  bool Misc() {
    if (Ahead("<!--")) return Through("-->", "comment"), true;
    if (Ahead("<?")) return Through("?>", "processing instruction"), true;
    return false;
  }
  void Doctype() {
    int brackets = 0;
    for (; at_ < text_.size(); ++at_) {
      if (text_[at_] == '[') ++brackets;
      if (text_[at_] == ']') --brackets;
      if (text_[at_] == '>' && brackets == 0) return void(++at_);
    }
    Fail("an unclosed document type declaration");
  }
  std::string Name() {
    const std::size_t start = at_;
    if (at_ >= text_.size() || !NameStart(text_[at_])) Fail("a name expected");
    while (at_ < text_.size() && NameChar(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  void Reference() {
    const std::size_t end = text_.find(';', at_);
    if (end == std::string::npos) Fail("a bare &");
    const std::string ref = text_.substr(at_ + 1, end - at_ - 1);
    const bool decimal = ref.size() > 1 && ref[0] == '#' && ref.find_first_not_of("0123456789", 1) == std::string::npos;
    const bool hex = ref.size() > 2 && ref.starts_with("#x") &&
                     ref.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    const bool named = ref == "amp" || ref == "lt" || ref == "gt" || ref == "quot" || ref == "apos";
    if (!decimal && !hex && !named) Fail("an unknown reference &" + ref + ";");
    at_ = end + 1;
  }
  void Attributes() {
    for (;;) {
      const std::size_t before = at_;
      SkipSpace();
      if (Ahead(">") || Ahead("/>")) return;
      if (at_ == before) Fail("space expected between attributes");
      Name();
      SkipSpace();
      if (!Ahead("=")) Fail("= expected");
      ++at_;
      SkipSpace();
      if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) Fail("a quoted value expected");
      const char quote = text_[at_++];
      while (at_ < text_.size() && text_[at_] != quote) {
        if (text_[at_] == '<') Fail("< in an attribute value");
        if (text_[at_] == '&')
          Reference();
        else
          ++at_;
      }
      if (at_ >= text_.size()) Fail("an unclosed attribute value");
      ++at_;
    }
  }
  void Element(int depth) {
    // Elements nest by recursion: a file nested past any action's depth is refused, not a crash.
    constexpr int kDeepest = 256;
    if (depth > kDeepest) Fail("elements nested deeper than " + std::to_string(kDeepest));
    const std::size_t index = elements_.size();
    elements_.push_back({"", depth, at_, 0, 0, 0});
    ++at_;
    elements_[index].name = Name();
    Attributes();
    if (Ahead("/>")) {
      at_ += 2;
      elements_[index].inner = elements_[index].innerEnd = elements_[index].end = at_;
      return;
    }
    elements_[index].inner = ++at_;
    for (;;) {
      if (at_ >= text_.size()) Fail("<" + elements_[index].name + "> is not closed");
      if (Ahead("</")) break;
      if (Ahead("<![CDATA["))
        Through("]]>", "CDATA section");
      else if (Misc())
        continue;
      else if (Ahead("<"))
        Element(depth + 1);
      else if (text_[at_] == '&')
        Reference();
      else
        ++at_;
    }
    elements_[index].innerEnd = at_;
    at_ += 2;
    if (Name() != elements_[index].name) Fail("</" + elements_[index].name + "> expected");
    SkipSpace();
    if (!Ahead(">")) Fail("> expected");
    elements_[index].end = ++at_;
  }

  const std::string& text_;
  std::size_t at_ = 0;
  std::vector<XmlElement> elements_;
};

}  // namespace

std::vector<XmlElement> ScanXml(const std::string& text) { return Scanner(text).Document(); }

}  // namespace fernstow::cli
