#pragma once
#include <string>

#include "platform/DateTime.h"

namespace fernstow {

// The local date and time as a clock shows it: "YYYY-MM-DD HH:NN:SS", 24 hours.
std::string ClockText(const platform::DateTime& t);

}  // namespace fernstow
