#pragma once
#include "platform/Error.h"

namespace fernstow {

// The archive component's own failures: a missing archive, an addition past the format's limits.
class EZipError : public Error {
 public:
  using Error::Error;
};

}  // namespace fernstow
