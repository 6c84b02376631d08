#include "../SystemError.h"

#include <cerrno>
#include <cstring>

namespace platform {

void ThrowLastError(const std::string& what) {
  const int code = errno;
  throw SystemError(what + ": " + std::strerror(code), code);
}

}  // namespace platform
