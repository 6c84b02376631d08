#pragma once
#include <cstdint>
#include <optional>

#include "platform/DateTime.h"

namespace fernstow {

struct DosDateTime {
  std::uint16_t time = 0, date = 0;
};

// A local date and time in DOS form; a time before 1980 or after 2107, which DOS cannot hold,
// becomes the nearest one it can.
DosDateTime ToDos(const platform::DateTime& t);
// The date and time a DOS date and time stand for (seconds come back even); nullopt for one that
// is no calendar date and clock time.
std::optional<platform::DateTime> FromDos(DosDateTime dos);

}  // namespace fernstow
