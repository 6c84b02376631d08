#include "../SystemError.h"

#include <cerrno>
#include <cstring>
#include "lang/English.h"

namespace platform {
namespace {

ErrorKind KindOf(int code) {
  return code == ENOENT || code == ENOTDIR ? ErrorKind::Missing : ErrorKind::Other;
}

bool IsTheFilesFault(int code) {
  switch (code) {
    case EACCES: case EPERM: case EIO: case ENXIO: case ENODEV: case ELOOP: case EOVERFLOW:
    case ETXTBSY: case EWOULDBLOCK: case ESTALE: case EINVAL: case EISDIR:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string SystemReason(int code) { return std::strerror(code); }

void ThrowLastError(const std::string& what) {
  const int code = errno;
  throw SystemError(what + ": " + SystemReason(code), code, KindOf(code));
}

void ThrowReadError(const std::string& what) {
  const int code = errno;
  const ErrorKind kind = IsTheFilesFault(code) ? ErrorKind::Unreadable : KindOf(code);
  throw SystemError(what + ": " + SystemReason(code), code, kind);
}

void ThrowNotAFile(const std::string& path) {
  throw SystemError(fernstow::en::NotARegularFile(path), EINVAL, ErrorKind::NotAFile);
}

}  // namespace platform
