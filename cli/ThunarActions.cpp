#include "ThunarActions.h"

#include <algorithm>
#include <vector>

#include "XmlScan.h"

namespace fernstow::cli {
namespace {

struct Span {
  std::size_t begin, end;
  bool wholeLines = false;  // it stands alone on its lines, their line breaks included
};

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool AllSpace(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// A span widened to its whole lines when it stands alone on them, so that removing it leaves no
// empty line.
Span WholeLines(const std::string& xml, std::size_t begin, std::size_t end) {
  std::size_t from = begin;
  while (from > 0 && Blank(xml[from - 1])) --from;
  std::size_t to = end;
  while (to < xml.size() && Blank(xml[to])) ++to;
  const std::size_t lineEnd = xml.compare(to, 2, "\r\n") == 0 ? 2 : to < xml.size() && xml[to] == '\n' ? 1 : 0;
  if ((from == 0 || xml[from - 1] == '\n') && (to == xml.size() || lineEnd > 0)) return {from, to + lineEnd, true};
  return {begin, end};
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsOurAction(const std::string& xml, const std::vector<XmlElement>& elements, std::size_t i) {
  const XmlElement& action = elements[i];
  if (action.depth != 1 || action.name != "action") return false;
  for (std::size_t j = i + 1; j < elements.size() && elements[j].begin < action.end; ++j) {
    const XmlElement& id = elements[j];
    if (id.depth == 2 && id.name == "unique-id")
      return Trimmed(xml.substr(id.inner, id.innerEnd - id.inner)).starts_with(kOurActionIdPrefix);
  }
  return false;
}

// The spans of the root's <action> children whose unique-id is ours; those with nothing but
// white space between them make one span, as they were written together.
std::vector<Span> OurActions(const std::string& xml, const std::vector<XmlElement>& elements) {
  std::vector<Span> runs;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!IsOurAction(xml, elements, i)) continue;
    if (!runs.empty() && AllSpace(xml.substr(runs.back().end, elements[i].begin - runs.back().end)))
      runs.back().end = elements[i].end;
    else
      runs.push_back({elements[i].begin, elements[i].end});
  }
  for (Span& run : runs) run = WholeLines(xml, run.begin, run.end);
  return runs;
}

// Ours as they stand in `place`: on lines of their own, or within a line without its break.
std::string Placed(const std::string& ours, bool wholeLines) {
  if (wholeLines || ours.empty()) return ours;
  return ours.substr(0, ours.size() - (ours.ends_with("\r\n") ? 2 : 1));
}

// Our lines with the file's line breaks: a file of CR LF lines stays one.
std::string InLinesOf(const std::string& xml, const std::string& ours) {
  if (xml.find("\r\n") == std::string::npos) return ours;
  std::string lines;
  for (const char c : ours) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return lines;
}

}  // namespace

std::string NewActionsFile(const std::string& ours) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + ours + "</actions>\n";
}

std::optional<std::string> WithOurActions(const std::string& xml, const std::string& actions) {
  const std::string ours = InLinesOf(xml, actions);
  if (xml.empty()) {
    if (ours.empty()) return xml;
    return NewActionsFile(ours);
  }
  const std::vector<XmlElement> elements = ScanXml(xml);
  const auto root = std::find_if(elements.begin(), elements.end(), [](const XmlElement& e) { return e.depth == 0; });
  if (root == elements.end() || root->name != "actions") return std::nullopt;
  if (root->inner == root->end) {  // <actions/>
    if (ours.empty()) return xml;
    return xml.substr(0, root->begin) + "<actions>\n" + ours + "</actions>" + xml.substr(root->end);
  }
  std::vector<Span> old = OurActions(xml, elements);
  if (old.empty()) {
    // Last, on lines of their own where the closing tag starts its line, else right before it.
    std::size_t place = root->innerEnd;
    while (place > 0 && Blank(xml[place - 1])) --place;
    const bool ownLines = place == 0 || xml[place - 1] == '\n';
    if (!ownLines) place = root->innerEnd;
    return xml.substr(0, place) + Placed(ours, ownLines) + xml.substr(place);
  }
  std::string edited = xml.substr(0, old.front().begin) + Placed(ours, old.front().wholeLines);
  std::size_t from = old.front().end;
  for (std::size_t i = 1; i < old.size(); ++i) {
    edited += xml.substr(from, old[i].begin - from);
    from = old[i].end;
  }
  return edited + xml.substr(from);
}

}  // namespace fernstow::cli
