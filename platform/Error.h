#pragma once
// The one family of the system's own failures: every error the engine, the command line and the
// windows raise derives from Error, and its message is what the user is shown.
#include <stdexcept>
#include <string>

namespace fernstow {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fernstow
