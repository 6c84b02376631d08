#include "BlockDeflater.h"

#include <zlib.h>

#include "Deflater.h"

namespace fernstow {
namespace {

// deflateBound counts no flush marker: the sync flush adds an empty stored block.
constexpr std::size_t kFlushMarker = 8;

}  // namespace

struct BlockDeflater::Stream {
  z_stream z{};
  explicit Stream(int level) {
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw ECompressionError();
  }
  ~Stream() { deflateEnd(&z); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
};

BlockDeflater::BlockDeflater(int level) : stream_(std::make_unique<Stream>(level)) {}

BlockDeflater::~BlockDeflater() = default;

std::string BlockDeflater::Deflate(const unsigned char* data, std::size_t dictionary, std::size_t size, bool last) {
  z_stream& z = stream_->z;
  if (deflateReset(&z) != Z_OK) throw ECompressionError();
  if (dictionary > 0 && deflateSetDictionary(&z, data, static_cast<uInt>(dictionary)) != Z_OK)
    throw ECompressionError();
  z.next_in = const_cast<unsigned char*>(data + dictionary);
  z.avail_in = static_cast<uInt>(size);
  std::string out;
  const std::size_t room = deflateBound(&z, static_cast<uLong>(size)) + kFlushMarker;
  for (int status = Z_OK; status != Z_STREAM_END;) {
    const std::size_t used = out.size();
    out.resize(used + room);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    z.avail_out = static_cast<uInt>(room);
    status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) throw ECompressionError();
    out.resize(out.size() - z.avail_out);
    if (z.avail_out > 0 && !last) break;  // all input taken and flushed
  }
  return out;
}

}  // namespace fernstow
