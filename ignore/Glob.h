#pragma once
// One pattern of an ignore file, compiled into steps that a name or a path runs through once:
// every way its stars could split the text is followed at the same time, so that no pattern costs
// more than its length times the text's, whatever its stars.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ignore/IgnoreRules.h"

namespace fernstow {

class Glob {
 public:
  // `body` is the pattern without "!", a trailing "/" or a leading "/". No value for a pattern that
  // can match nothing: an unclosed "[", an unknown class name, a "\" at the end.
  static std::optional<Glob> Compile(std::string_view body, IgnoreCase matching);

  bool Matches(std::string_view text) const;
  // The text the pattern stands for when it holds no wildcard.
  std::optional<std::string> Literal() const { return LiteralFrom(0); }
  // The text a name must end with when the pattern is a star and then no other wildcard.
  std::optional<std::string> StarSuffix() const;

 private:
  struct Step {
    std::array<std::uint64_t, 4> bytes{};  // the bytes this step takes
    bool repeats = false;                  // a star: none or any number of them
    bool optionalFolders = false;          // "**/": this step and the next may be passed over
    std::optional<char> literal;           // the one character written, when the step is one
  };
  class Compiler;

  std::optional<std::string> LiteralFrom(std::size_t first) const;
  void Close(std::uint64_t* reached) const;
  bool Run(std::string_view text, std::uint64_t* now, std::uint64_t* next, std::size_t words) const;

  std::vector<Step> steps_;
};

}  // namespace fernstow
