#pragma once
#include <stdexcept>
#include <string>

namespace fernstow {

// A programming error in the small text functions; ordinary input never raises it.
class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Raises EAssertionFailed with `message`, naming the unit and the line, as "... (uZip, line 42)".
[[noreturn]] inline void AssertionFailed(const std::string& message, int line) {
  throw EAssertionFailed(message + " (uZip, line " + std::to_string(line) + ")");
}

}  // namespace fernstow
