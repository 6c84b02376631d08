#include "Deflater.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Crc32.h"

namespace fernstow {
namespace {

constexpr std::size_t kOutBuffer = 65536;
constexpr std::size_t kInBuffer = 1 << 20;
constexpr std::size_t kZlibHeader = 2, kAdlerTrailer = 4;

struct DeflateStream {
  z_stream z{};
  explicit DeflateStream(int level) {
    if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw ECompressionError();
  }
  ~DeflateStream() { deflateEnd(&z); }
};

// Writes zlib output without its 2-byte header; the Adler-32 trailer is cut by the caller.
class RawWriter {
 public:
  explicit RawWriter(TStream& out) : out_(out) {}
  void Put(const unsigned char* data, std::size_t size) {
    const std::size_t skip = std::min(size, kZlibHeader - std::min(seen_, kZlibHeader));
    seen_ += size;
    if (size > skip) {
      out_.Write(data + skip, size - skip);
      written_ += size - skip;
    }
  }
  std::uint64_t Written() const { return written_; }

 private:
  TStream& out_;
  std::size_t seen_ = 0;
  std::uint64_t written_ = 0;
};

}  // namespace

std::uint64_t DeflateBound(std::uint64_t length) {
  // zlib's own bound for stored blocks, the worst case at any level: 5 bytes per 16 KiB and a few more.
  return length + (length >> 14) * 5 + (length >> 12) + (length >> 25) + 13;
}

DeflateResult Deflate(TStream& in, std::uint64_t length, TStream& out, int level,
                      const std::function<void(std::uint64_t consumed)>& progress) {
  DeflateStream stream(level);
  z_stream& z = stream.z;
  auto input = std::make_unique<unsigned char[]>(kInBuffer);
  auto output = std::make_unique<unsigned char[]>(kOutBuffer);
  RawWriter raw(out);
  DeflateResult result;
  z.next_out = output.get();
  z.avail_out = kOutBuffer;
  while (result.read < length) {
    const std::size_t got = in.Read(input.get(), static_cast<std::size_t>(std::min<std::uint64_t>(kInBuffer, length - result.read)));
    if (got == 0) break;  // the file became shorter: what it held is the entry
    result.crc = Crc32(result.crc, input.get(), got);
    result.read += got;
    z.next_in = input.get();
    z.avail_in = static_cast<uInt>(got);
    while (z.avail_in > 0) {
      if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR) throw ECompressionError();
      if (z.avail_out == 0) {
        raw.Put(output.get(), kOutBuffer);
        z.next_out = output.get();
        z.avail_out = kOutBuffer;
        if (progress) progress(z.total_in);
      }
    }
  }
  // The end: everything but the Adler-32 trailer, which the last bytes of the stream hold.
  std::string tail(output.get(), output.get() + (kOutBuffer - z.avail_out));
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    z.next_out = output.get();
    z.avail_out = kOutBuffer;
    status = deflate(&z, Z_FINISH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) throw ECompressionError();
    tail.append(output.get(), output.get() + (kOutBuffer - z.avail_out));
  }
  if (tail.size() < kAdlerTrailer) throw ECompressionError();
  raw.Put(reinterpret_cast<const unsigned char*>(tail.data()), tail.size() - kAdlerTrailer);
  result.written = raw.Written();
  return result;
}

}  // namespace fernstow
