#include "Inflater.h"

#include <zlib.h>

#include "Deflater.h"

namespace fernstow {
namespace {

constexpr std::size_t kOutBuffer = 1 << 18;

}  // namespace

struct Inflater::Stream {
  z_stream z{};
  Stream() {
    if (inflateInit2(&z, -15) != Z_OK) throw ECompressionError();
  }
  ~Stream() { inflateEnd(&z); }
};

Inflater::Inflater() : stream_(std::make_unique<Stream>()), output_(std::make_unique<unsigned char[]>(kOutBuffer)) {}

Inflater::~Inflater() = default;

void Inflater::Start() {
  if (inflateReset(&stream_->z) != Z_OK) throw ECompressionError();
  ended_ = false, unused_ = 0, crc_ = 0, length_ = 0;
}

bool Inflater::Take(const unsigned char* data, std::size_t size, const Busy& busy) {
  z_stream& z = stream_->z;
  z.next_in = const_cast<unsigned char*>(data);
  z.avail_in = static_cast<uInt>(size);
  do {
    z.next_out = output_.get();
    z.avail_out = kOutBuffer;
    const int status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
    const auto made = static_cast<uInt>(kOutBuffer - z.avail_out);
    // zlib's CRC, not ours: a fault in the one that wrote the archive must not agree with itself.
    crc_ = static_cast<std::uint32_t>(crc32(crc_, output_.get(), made));
    length_ += made;
    ended_ = status == Z_STREAM_END;
    if (status == Z_BUF_ERROR) break;  // nothing more to be had from this input
    if (busy) busy();
  } while (!ended_ && (z.avail_in > 0 || z.avail_out == 0));
  unused_ = z.avail_in;
  return true;
}

}  // namespace fernstow
