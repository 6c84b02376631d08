#include "WordList.h"

#include <cstdlib>
#include <functional>

#include "Assertion.h"
#include "text/PathText.h"
#include "text/WholeNumber.h"
#include "lang/English.h"
#include "lang/Korean.h"

namespace fernstow {
namespace {

void Store(char kind, const std::string& token, const ScanTarget& target) {
  if (kind == 'd') {
    const auto number = ReadWholeNumber(token);
    if (!number) throw EConvertError(en::NotAnInteger(token));
    if (auto* to = std::get_if<int*>(&target); to && *to) **to = *number;
  } else if (kind == 'f') {
    char* end = nullptr;
    const float value = std::strtof(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0')
      throw EConvertError(en::NotAFloat(token));
    if (auto* to = std::get_if<float*>(&target); to && *to) **to = value;
  } else if (auto* to = std::get_if<std::string*>(&target); to && *to) {
    **to = token;
  }
}

// The first word of `list` that `matches`, compared lower-cased, as it is written; a word after a
// run of spaces may be compared more than once, with the same result.
std::optional<std::string> FirstWord(const std::string& list, const std::function<bool(const std::string&)>& matches) {
  std::size_t p = 0;
  while (p < list.size()) {
    std::string word;
    if (ScanStr(list.substr(p), "%s", {&word}) > 0 && matches(LowerAscii(word))) return word;
    const auto space = list.find(' ', p);
    if (space == std::string::npos) break;
    p = space + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ExtWordExcluding(const std::string& fileName, const TCfg& cfg) {
  const std::string ext = LowerAscii(CollapseSpaces(Extension(fileName)));
  const auto word = FirstWord(cfg.Ext, [&](const std::string& word) { return "." + word == ext; });
  return word ? std::optional("Ext:" + *word) : std::nullopt;
}

std::optional<std::string> DirWordExcluding(const std::string& name, const TCfg& cfg) {
  const std::string folder = LowerAscii(CollapseSpaces(name));
  const auto word = FirstWord(cfg.Dir, [&](const std::string& word) { return word == folder; });
  return word ? std::optional("Dir:" + *word) : std::nullopt;
}

std::string CollapseSpaces(const std::string& text) {
  std::string out;
  for (char c : TrimControls(text))
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

std::string StrFind(const std::string& text, char delim, int& pos) {
  if (pos < 1 || pos > static_cast<int>(text.size()))
    AssertionFailed(ko::IndexError(pos), __LINE__);
  const auto found = text.find(delim, static_cast<std::size_t>(pos - 1));
  const std::size_t end = found == std::string::npos ? text.size() : found;
  std::string token = text.substr(static_cast<std::size_t>(pos - 1), end - static_cast<std::size_t>(pos - 1));
  pos = static_cast<int>(end) + (found == std::string::npos ? 1 : 2);
  return token;
}

int ScanStr(const std::string& text, const std::string& format, const std::vector<ScanTarget>& targets) {
  const std::string t = CollapseSpaces(text), f = CollapseSpaces(format);
  int pos = 1, count = 0;
  char delim = ' ';
  std::size_t i = 0;
  while (i < f.size() && pos <= static_cast<int>(t.size())) {
    if (f[i] != '%') {
      if (f[i] != t[static_cast<std::size_t>(pos - 1)]) break;
      ++pos, ++i;
      continue;
    }
    const char kind = i + 1 < f.size() ? f[i + 1] : '\0';
    if (kind != 'd' && kind != 'f' && kind != 's')
      AssertionFailed(ko::TypeError(kind), __LINE__);
    i += 2;
    if (i < f.size()) delim = f[i++];
    const std::string token = StrFind(t, delim, pos);
    if (token.empty()) continue;
    Store(kind, token, static_cast<std::size_t>(count) < targets.size() ? targets[count] : ScanTarget{});
    ++count;
  }
  return count;
}

}  // namespace fernstow
