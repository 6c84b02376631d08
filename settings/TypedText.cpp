/*
 * Keeps what the user types into a word list within kMostTypedBytes ANSI bytes. FittingPart trims
 * an insertion to whole characters that fit, and TypingFits judges a whole edit.
 */
#include "TypedText.h"

#include "platform/Text.h"

namespace fernstow {

std::string FittingPart(std::string_view kept, std::string_view inserted) {
  std::size_t used = platform::AnsiLength(kept), end = 0;
  while (end < inserted.size()) {
    const std::size_t length = platform::Utf8SequenceAt(inserted, end);
    if (length == 0) break;
    used += platform::AnsiLength(inserted.substr(end, length));
    if (used > kMostTypedBytes) break;
    end += length;
  }
  return std::string(inserted.substr(0, end));
}

bool TypingFits(std::string_view before, std::string_view after) {
  const std::size_t length = platform::AnsiLength(after);
  // A list loaded over the limit may still shrink: an edit from 120 bytes to 110 passes.
  return length <= kMostTypedBytes || length <= platform::AnsiLength(before);
}

}  // namespace fernstow
