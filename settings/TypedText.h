#pragma once
// What the user may type into the word lists of the settings (the extensions and the folder
// names): at most 100 bytes of the system's ANSI code page, where a Korean syllable takes two. A
// longer list loaded from the settings file is kept whole: the limit holds for typing only.
#include <cstddef>
#include <string>
#include <string_view>

namespace fernstow {

inline constexpr std::size_t kMostTypedBytes = 100;

// The longest start of `inserted`, in whole characters, that fits into a text that keeps `kept`.
std::string FittingPart(std::string_view kept, std::string_view inserted);
// Whether typing may turn `before` into `after`: within the limit, or no longer than it was.
bool TypingFits(std::string_view before, std::string_view after);

}  // namespace fernstow
