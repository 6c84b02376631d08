#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "Stream.h"

namespace fernstow {

// A deflate call failed: "Error".
class ECompressionError : public std::runtime_error {
 public:
  ECompressionError() : std::runtime_error("Error") {}
};

struct DeflateResult {
  std::uint32_t crc = 0;
  std::uint64_t read = 0;     // uncompressed bytes
  std::uint64_t written = 0;  // raw deflate bytes
};

// Reads up to `length` bytes from `in` and writes them to `out` as raw deflate data at zlib
// `level`, in bounded memory, checksumming them on the way. Deflate works into a 65,536-byte
// buffer; each time it fills that buffer while taking input, `progress` gets the input taken so
// far. Finishing the stream reports nothing.
DeflateResult Deflate(TStream& in, std::uint64_t length, TStream& out, int level,
                      const std::function<void(std::uint64_t consumed)>& progress);

// The most raw deflate bytes that `length` input bytes can give.
std::uint64_t DeflateBound(std::uint64_t length);

}  // namespace fernstow
