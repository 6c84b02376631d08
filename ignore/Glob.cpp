#include "Glob.h"

#include <algorithm>
#include <bit>

namespace fernstow {
namespace {

using Bytes = std::array<std::uint64_t, 4>;

void Add(Bytes& set, unsigned char c) { set[c >> 6] |= std::uint64_t{1} << (c & 63); }
bool Has(const Bytes& set, unsigned char c) { return (set[c >> 6] >> (c & 63)) & 1; }

bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
unsigned char ToLower(unsigned char c) { return IsUpper(c) ? c + ('a' - 'A') : c; }
unsigned char ToUpper(unsigned char c) { return IsLower(c) ? c - ('a' - 'A') : c; }

// The classes of the C locale, whatever the user's; git's space leaves out \v and \f.
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(unsigned char c) { return IsUpper(c) || IsLower(c); }
bool IsAlnum(unsigned char c) { return IsAlpha(c) || IsDigit(c); }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsCntrl(unsigned char c) { return c < 32 || c == 127; }
bool IsGraph(unsigned char c) { return c > 32 && c < 127; }
bool IsPrint(unsigned char c) { return c >= 32 && c < 127; }
bool IsPunct(unsigned char c) { return IsGraph(c) && !IsAlnum(c); }
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsXdigit(unsigned char c) { return IsDigit(c) || (ToLower(c) >= 'a' && ToLower(c) <= 'f'); }

using ClassTest = bool (*)(unsigned char);

ClassTest ClassNamed(std::string_view name) {
  struct Named {
    std::string_view name;
    ClassTest test;
  };
  static constexpr Named kClasses[] = {
      {"alnum", IsAlnum}, {"alpha", IsAlpha}, {"blank", IsBlank}, {"cntrl", IsCntrl},
      {"digit", IsDigit}, {"graph", IsGraph}, {"lower", IsLower}, {"print", IsPrint},
      {"punct", IsPunct}, {"space", IsSpace}, {"upper", IsUpper}, {"xdigit", IsXdigit}};
  for (const Named& named : kClasses)
    if (named.name == name) return named.test;
  return nullptr;
}

// One member of a bracket expression. With core.ignoreCase git lowers the name's letter and then
// compares it with the members as written, except that a range also takes the letter's capital and
// [:upper:] takes small letters: so "[A]" takes no letter at all while "[A-A]" takes both.
struct Member {
  unsigned char low = 0;
  unsigned char high = 0;
  ClassTest test = nullptr;

  bool Takes(unsigned char c, bool insensitive) const {
    if (test) return test(c) || (insensitive && test == IsUpper && IsLower(c));
    if (low == high) return c == low;
    const auto within = [this](unsigned char x) { return low <= x && x <= high; };
    return within(c) || (insensitive && IsLower(c) && within(ToUpper(c)));
  }
};

Bytes AllBut(unsigned char excluded) {
  Bytes set;
  set.fill(~std::uint64_t{0});
  set[excluded >> 6] &= ~(std::uint64_t{1} << (excluded & 63));
  return set;
}

}  // namespace

class Glob::Compiler {
 public:
  Compiler(std::string_view body, IgnoreCase matching)
      : body_(body),
        insensitive_(matching == IgnoreCase::Insensitive),
        // git compares the pattern up to its first wildcard by itself and matches the rest as a
        // pattern of its own, so that a "**" just after that part counts as one at the start.
        literalEnd_(std::min(body.find_first_of("*?[\\"), body.size())) {}

  std::optional<std::vector<Step>> Steps() {
    while (at_ < body_.size()) {
      const char c = body_[at_];
      if (c == '*') {
        Stars();
      } else if (c == '?') {
        steps_.push_back(Taking(AllBut('/'), false));
        ++at_;
      } else if (c == '[') {
        if (!Bracket()) return std::nullopt;
      } else {
        if (c == '\\' && ++at_ == body_.size()) return std::nullopt;
        Character(body_[at_++]);
      }
    }
    return std::move(steps_);
  }

 private:
  static Step Taking(const Bytes& bytes, bool repeats) {
    Step step;
    step.bytes = bytes;
    step.repeats = repeats;
    return step;
  }

  void Character(char c) {
    Step step;
    step.literal = c;
    Add(step.bytes, c);
    if (insensitive_) {
      Add(step.bytes, ToLower(c));
      Add(step.bytes, ToUpper(c));
    }
    steps_.push_back(step);
  }

  // A run of stars. Two or more that fill a whole part of the path cross folders: "**/" stands
  // for no folder or any, a trailing "**" for everything below; any other run is one star.
  void Stars() {
    const std::size_t first = at_;
    while (at_ < body_.size() && body_[at_] == '*') ++at_;
    const bool wholePart = at_ - first >= 2 && (first == 0 || first == literalEnd_ || body_[first - 1] == '/') &&
                           (at_ == body_.size() || body_[at_] == '/');
    if (!wholePart) {
      steps_.push_back(Taking(AllBut('/'), true));
      return;
    }
    Step any = Taking(Bytes{~0ull, ~0ull, ~0ull, ~0ull}, true);
    if (at_ == body_.size()) {
      steps_.push_back(any);
      return;
    }
    any.optionalFolders = true;
    steps_.push_back(any);
    Character('/');
    ++at_;
  }

  // One character of a bracket expression, "\" taking the next as it is.
  bool TakeCharacter(std::size_t& at, unsigned char& c) const {
    if (body_[at] == '\\' && ++at == body_.size()) return false;
    c = body_[at++];
    return true;
  }

  bool Bracket() {
    std::size_t at = at_ + 1;
    const bool negated = at < body_.size() && (body_[at] == '!' || body_[at] == '^');
    at += negated;
    std::vector<Member> members;
    for (bool first = true;; first = false) {
      if (at >= body_.size()) return false;
      if (body_[at] == ']' && !first) break;
      if (body_.substr(at).starts_with("[:")) {
        const std::size_t close = body_.find(":]", at + 2);
        if (close != std::string_view::npos) {
          const ClassTest test = ClassNamed(body_.substr(at + 2, close - at - 2));
          if (!test) return false;
          members.push_back(Member{.test = test});
          at = close + 2;
          continue;
        }
      }
      unsigned char low = 0;
      if (!TakeCharacter(at, low)) return false;
      // The first character of a range is taken by itself too, so a reversed range takes it alone.
      members.push_back(Member{.low = low, .high = low});
      if (at + 1 < body_.size() && body_[at] == '-' && body_[at + 1] != ']') {
        unsigned char high = 0;
        if (!TakeCharacter(++at, high)) return false;
        members.push_back(Member{.low = low, .high = high});
      }
    }
    at_ = at + 1;
    Step step;
    for (unsigned byte = 0; byte < 256; ++byte) {
      const unsigned char c = insensitive_ ? ToLower(byte) : byte;
      bool taken = false;
      for (const Member& member : members) taken = taken || member.Takes(c, insensitive_);
      if (taken != negated && byte != '/') Add(step.bytes, byte);
    }
    steps_.push_back(step);
    return true;
  }

  std::string_view body_;
  bool insensitive_;
  std::size_t literalEnd_;
  std::size_t at_ = 0;
  std::vector<Step> steps_;
};

std::optional<Glob> Glob::Compile(std::string_view body, IgnoreCase matching) {
  auto steps = Compiler(body, matching).Steps();
  if (!steps) return std::nullopt;
  Glob glob;
  glob.steps_ = std::move(*steps);
  return glob;
}

std::optional<std::string> Glob::LiteralFrom(std::size_t first) const {
  std::string text;
  for (std::size_t i = first; i < steps_.size(); ++i) {
    if (!steps_[i].literal) return std::nullopt;
    text += *steps_[i].literal;
  }
  return text;
}

std::optional<std::string> Glob::StarSuffix() const {
  if (steps_.empty() || !steps_[0].repeats || steps_[0].optionalFolders) return std::nullopt;
  return LiteralFrom(1);
}

namespace {

bool Test(const std::uint64_t* bits, std::size_t i) { return (bits[i >> 6] >> (i & 63)) & 1; }
void Set(std::uint64_t* bits, std::size_t i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }

}  // namespace

// The steps reached so far, each one bit; a star's bit stays set while its bytes come.
void Glob::Close(std::uint64_t* reached) const {
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (!Test(reached, i)) continue;
    if (steps_[i].repeats) Set(reached, i + 1);
    if (steps_[i].optionalFolders) Set(reached, i + 2);
  }
}

bool Glob::Run(std::string_view text, std::uint64_t* now, std::uint64_t* next, std::size_t words) const {
  std::fill(now, now + words, 0);
  Set(now, 0);
  Close(now);
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    std::fill(next, next + words, 0);
    bool alive = false;
    for (std::size_t word = 0; word < words; ++word) {
      for (std::uint64_t left = now[word]; left; left &= left - 1) {
        const std::size_t i = word * 64 + std::countr_zero(left);
        if (i == steps_.size() || !Has(steps_[i].bytes, c)) continue;
        Set(next, steps_[i].repeats ? i : i + 1);
        alive = true;
      }
    }
    if (!alive) return false;
    Close(next);
    std::swap(now, next);
  }
  return Test(now, steps_.size());
}

bool Glob::Matches(std::string_view text) const {
  const std::size_t words = steps_.size() / 64 + 1;
  constexpr std::size_t kOnStack = 4;
  if (words <= kOnStack) {
    std::uint64_t now[kOnStack], next[kOnStack];
    return Run(text, now, next, words);
  }
  std::vector<std::uint64_t> bits(2 * words);
  return Run(text, bits.data(), bits.data() + words, words);
}

}  // namespace fernstow
