#pragma once
// Thunar's custom actions file, uca.xml, with our actions in it or out of it and every other byte
// as it was.
#include <optional>
#include <string>

namespace fernstow::cli {

// The unique-id of each of our actions starts with this.
inline constexpr char kOurActionIdPrefix[] = "fernstow-";

// The text of uca.xml with our <action> elements replaced by `ours` (whole elements, each ending
// in a line break; empty to remove them): in the place of the first of them, else last. `xml` is
// the file's text, empty when there is none. Nullopt when its root is no <actions> element;
// throws XmlError when it is not well-formed.
std::optional<std::string> WithOurActions(const std::string& xml, const std::string& ours);
// A new uca.xml holding `ours` alone.
std::string NewActionsFile(const std::string& ours);

}  // namespace fernstow::cli
