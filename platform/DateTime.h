#pragma once

namespace platform {

// A local date and time, to the second.
struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The local date and time now.
DateTime Now();

}  // namespace platform
