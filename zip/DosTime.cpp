#include "DosTime.h"

#include <algorithm>
#include <string>

namespace fernstow {
namespace {

bool IsLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

DosDateTime ToDos(const platform::DateTime& t) {
  if (t.year < 1980) return {0, (0 << 9) | (1 << 5) | 1};
  if (t.year > 2107) return {(23 << 11) | (59 << 5) | (58 / 2), (127 << 9) | (12 << 5) | 31};
  // A leap second (60) is no DOS time: it becomes the last even second of its minute.
  return {static_cast<std::uint16_t>(t.hour << 11 | t.minute << 5 | std::min(t.second, 59) / 2),
          static_cast<std::uint16_t>((t.year - 1980) << 9 | t.month << 5 | t.day)};
}

std::optional<platform::DateTime> FromDos(DosDateTime dos) {
  platform::DateTime t{1980 + (dos.date >> 9), (dos.date >> 5) & 15, dos.date & 31,
                       dos.time >> 11,         (dos.time >> 5) & 63, (dos.time & 31) * 2};
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysIn(t.year, t.month) || t.hour > 23 || t.minute > 59 ||
      t.second > 59)
    return std::nullopt;
  return t;
}

}  // namespace fernstow
