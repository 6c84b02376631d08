// Opening files by what the caller needs, the same on every system.
#include <cstdio>
#include <random>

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

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::optional<File> file = OpenToRead(path);
  if (!file) return std::nullopt;
  std::string bytes(file->Size(), '\0');
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  return bytes;
}

File CreateUniqueFile(const std::string& prefix, const std::string& suffix, std::string& path, OpenMode mode) {
  constexpr int kTries = 100;
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 1;; ++attempt) {
    char number[16];
    std::snprintf(number, sizeof number, "%08x", static_cast<unsigned>(random()));
    path = prefix + number + suffix;
    try {
      return File(path, mode);
    } catch (const SystemError&) {
      // Another file of the same number: try another. Any other failure would repeat.
      if (attempt == kTries || !LookUp(path)) throw;
    }
  }
}

}  // namespace platform
