#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "BusyWait.h"
#include "Stream.h"
#include "platform/Error.h"

namespace fernstow {

// A deflate call failed: "Error".
class ECompressionError : public Error {
 public:
  ECompressionError();
};

struct DeflateResult {
  std::uint32_t crc = 0;
  std::uint64_t read = 0;     // uncompressed bytes
  std::uint64_t written = 0;  // raw deflate bytes
};

// The deflate output `output` of a whole input that stands for its data: none when the input
// turned out empty, which is stored.
inline std::string_view KeptOutput(const DeflateResult& r, std::string_view output) {
  return output.substr(0, r.read == 0 ? 0 : r.written);
}

// Takes each piece of raw deflate output; `last` is set on the final piece, which may be empty,
// and `sofar` then holds the entry's whole result.
using DeflateSink = std::function<void(const unsigned char* data, std::size_t size, const DeflateResult* last)>;

// Compresses entries one after another with one zlib stream and one set of buffers, so that a
// run of small files costs no allocation per file.
class Deflater {
 public:
  Deflater();
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Reads up to `length` bytes from `in` and hands them to `sink` as raw deflate data at zlib
  // `level`, in bounded memory, checksumming them on the way. The output is cut into the pieces
  // a 65,536-byte buffer behind a 2-byte zlib header would give; each time deflate fills that
  // buffer while taking input, `progress` gets the input taken so far. Finishing reports nothing.
  // `busy` is called after each call of deflate, which takes at most a read's input.
  DeflateResult Run(TStream& in, std::uint64_t length, int level, const DeflateSink& sink,
                    const std::function<void(std::uint64_t consumed)>& progress, const Busy& busy = {});

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  std::unique_ptr<unsigned char[]> input_;
  std::unique_ptr<unsigned char[]> output_;
};

// The most raw deflate bytes that `length` input bytes can give.
std::uint64_t DeflateBound(std::uint64_t length);

}  // namespace fernstow
