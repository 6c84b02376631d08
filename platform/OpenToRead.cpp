#include "File.h"
#include "SystemError.h"

namespace platform {

std::optional<File> OpenToRead(const std::string& path) {
  try {
    return File(path, OpenMode::Read);
  } catch (const SystemError& error) {
    if (error.Kind() == ErrorKind::Missing) return std::nullopt;
    throw;
  }
}

}  // namespace platform
