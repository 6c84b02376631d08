#include "../SystemError.h"

#include <cerrno>
#include <cstring>

namespace platform {

void ThrowLastError(const std::string& what) {
  const int code = errno;
  const ErrorKind kind = code == ENOENT || code == ENOTDIR ? ErrorKind::Missing : ErrorKind::Other;
  throw SystemError(what + ": " + std::strerror(code), code, kind);
}

void ThrowNotAFile(const std::string& path) {
  throw SystemError("\"" + path + "\" is not a regular file", EINVAL, ErrorKind::NotAFile);
}

}  // namespace platform
