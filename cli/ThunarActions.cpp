#include "ThunarActions.h"

#include <algorithm>
#include <vector>

#include "XmlScan.h"

namespace fernstow::cli {
namespace {

struct Span {
  std::size_t begin, end;
};

bool Blank(char c) { return c == ' ' || c == '\t'; }

// An element's span, widened to its whole lines when it stands alone on them, so that removing
// it leaves no empty line.
Span WholeLines(const std::string& xml, std::size_t begin, std::size_t end) {
  std::size_t from = begin;
  while (from > 0 && Blank(xml[from - 1])) --from;
  std::size_t to = end;
  while (to < xml.size() && Blank(xml[to])) ++to;
  if ((from == 0 || xml[from - 1] == '\n') && (to == xml.size() || xml[to] == '\n'))
    return {from, to < xml.size() ? to + 1 : to};
  return {begin, end};
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The spans of the root's <action> children whose unique-id is ours.
std::vector<Span> OurActions(const std::string& xml, const std::vector<XmlElement>& elements) {
  std::vector<Span> ours;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const XmlElement& action = elements[i];
    if (action.depth != 1 || action.name != "action") continue;
    for (std::size_t j = i + 1; j < elements.size() && elements[j].begin < action.end; ++j) {
      const XmlElement& id = elements[j];
      if (id.depth == 2 && id.name == "unique-id" &&
          Trimmed(xml.substr(id.inner, id.innerEnd - id.inner)).starts_with(kOurActionIdPrefix)) {
        ours.push_back(WholeLines(xml, action.begin, action.end));
        break;
      }
    }
  }
  return ours;
}

}  // namespace

std::optional<std::string> WithOurActions(const std::string& xml, const std::string& ours) {
  if (xml.empty()) {
    if (ours.empty()) return xml;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + ours + "</actions>\n";
  }
  const std::vector<XmlElement> elements = ScanXml(xml);
  const auto root = std::find_if(elements.begin(), elements.end(), [](const XmlElement& e) { return e.depth == 0; });
  if (root == elements.end() || root->name != "actions") return std::nullopt;
  if (root->inner == root->end) {  // <actions/>
    if (ours.empty()) return xml;
    return xml.substr(0, root->begin) + "<actions>\n" + ours + "</actions>" + xml.substr(root->end);
  }
  const std::vector<Span> old = OurActions(xml, elements);
  std::size_t place = root->innerEnd;
  std::string lead;
  if (!old.empty()) {
    place = old.front().begin;
  } else {
    const Span closing = WholeLines(xml, root->innerEnd, root->end);
    if (closing.begin < root->innerEnd)
      place = closing.begin;
    else if (place == 0 || xml[place - 1] != '\n')
      lead = "\n";
  }
  std::string edited;
  std::size_t from = 0;
  for (const Span& span : old) {
    edited += xml.substr(from, span.begin - from);
    if (span.begin == place) edited += ours;
    from = span.end;
  }
  if (old.empty()) {
    edited = xml.substr(0, place) + (ours.empty() ? "" : lead + ours);
    from = place;
  }
  return edited + xml.substr(from);
}

}  // namespace fernstow::cli
