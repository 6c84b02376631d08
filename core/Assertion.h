#pragma once
#include <string>

#include "platform/Error.h"

namespace fernstow {

// A programming error in the small text functions; ordinary input never raises it.
class EAssertionFailed : public Error {
 public:
  using Error::Error;
};

// Raises EAssertionFailed with `message`, naming the unit and the line, as "... (uZip, line 42)".
[[noreturn]] void AssertionFailed(const std::string& message, int line);

}  // namespace fernstow
