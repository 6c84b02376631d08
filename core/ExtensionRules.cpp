#include "ExtensionRules.h"

#include <initializer_list>

#include "text/PathText.h"

namespace fernstow {
namespace {

struct Rule {
  bool TCfg::*group;
  bool TCfg::*item;
  std::initializer_list<const char*> patterns;
};

// Rows in evaluation order, grouped by their group flag.
const Rule kRules[] = {
    {&TCfg::CBuilder, &TCfg::CBuilder1, {".tds"}},
    {&TCfg::CBuilder, &TCfg::CBuilder2, {".il*"}},
    {&TCfg::CBuilder, &TCfg::CBuilder3, {".obj"}},
    {&TCfg::CBuilder, &TCfg::CBuilder4, {".~*"}},
    {&TCfg::CBuilder, &TCfg::CBuilder5, {".exe"}},
    {&TCfg::VC, &TCfg::VC1, {".pch"}},
    {&TCfg::VC, &TCfg::VC2, {".il*"}},
    {&TCfg::VC, &TCfg::VC3, {".obj"}},
    {&TCfg::VC, &TCfg::VC4, {".~*"}},
    {&TCfg::VC, &TCfg::VC5, {".exe"}},
    {&TCfg::VC, &TCfg::VC6, {".sbr", ".ncb", ".idb", ".pdb", ".aps"}},
    {&TCfg::Delphi, &TCfg::Delphi1, {".dcu"}},
    {&TCfg::Delphi, &TCfg::Delphi2, {".*~"}},
    {&TCfg::Delphi, &TCfg::Delphi3, {".exe"}},
    {&TCfg::User, &TCfg::UserExe, {".exe"}},
    {&TCfg::User, &TCfg::UserZip, {".zip", ".alz", ".rar"}},
    {&TCfg::User, &TCfg::UserTmp, {".tmp"}},
};

bool IsLeadByte(unsigned codePage, unsigned char b) {
  switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xFE;
    default: return false;
  }
}

unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// The texts are read as zero-terminated: past the end, and at a NUL, stands the end.
unsigned char At(std::string_view s, std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

bool Alike(unsigned char m, unsigned char t) { return m == '?' || Upper(m) == Upper(t); }

// The settings key of a row's item flag.
std::string KeyOf(bool TCfg::*item) {
  for (const FlagKey& key : kFlagKeys)
    if (key.field == item) return key.name;
  return "";
}

}  // namespace

std::optional<std::string> ExtRowExcluding(const std::string& fileName, const TCfg& cfg) {
  const std::string ext = LowerAscii(Extension(fileName));
  for (const Rule& rule : kRules) {
    if (!(cfg.*rule.group)) continue;
    for (const char* pattern : rule.patterns)
      if (RuleMatches(cfg.*rule.item, ext, pattern)) return KeyOf(rule.item) + ":" + pattern;
  }
  return std::nullopt;
}

bool RuleMatches(bool enabled, const std::string& ext, const std::string& pattern) {
  if (!enabled) return false;
  if (pattern.find('*') != std::string::npos) return WildMatch(ext, pattern);
  return ext == pattern;
}

bool WildMatch(std::string_view text, std::string_view mask, unsigned codePage) {
  const auto lead = [codePage](unsigned char b) { return IsLeadByte(codePage, b); };
  std::size_t t = 0, m = 0;
  // Up to the first "*" every character must match in place.
  while (At(text, t) != 0 && At(mask, m) != '*') {
    if (!Alike(At(mask, m), At(text, t))) return false;
    const bool maskPair = lead(At(mask, m)), textPair = lead(At(text, t));
    m += maskPair;
    t += textPair;
    if ((maskPair || textPair) && At(mask, m) != At(text, t)) return false;
    ++m;
    ++t;
  }
  // After it, a mismatch retries from the last "*" one byte further into the text.
  std::size_t starMask = 0, retry = 0;
  bool pending = false;  // the next bytes are the second halves of a double-byte character
  while (At(text, t) != 0) {
    if (At(mask, m) == '*') {
      if (At(mask, ++m) == 0) return true;
      starMask = m;
      retry = t + 1;
    } else if (pending && At(mask, m) == At(text, t)) {
      ++m, ++t;
      pending = false;
    } else if (!pending && Alike(At(mask, m), At(text, t))) {
      pending = lead(At(mask, m)) || lead(At(text, t));
      ++m, ++t;
    } else {
      m = starMask;
      t = retry++;
    }
  }
  while (At(mask, m) == '*') ++m;
  return At(mask, m) == 0;
}

}  // namespace fernstow
