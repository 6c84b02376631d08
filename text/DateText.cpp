/*
 * Formats the fields as zero-padded clock text; each is first taken modulo a power of ten.
 */
#include "DateText.h"

#include <cstdio>

namespace fernstow {

std::string ClockText(const platform::DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

}  // namespace fernstow
