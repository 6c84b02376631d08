#include "BlockDeflater.h"

#include <zlib.h>

#include <algorithm>

#include "Deflater.h"

namespace fernstow {
namespace {

// deflateBound counts no flush marker: the sync flush adds an empty stored block.
constexpr std::size_t kFlushMarker = 8;
// Input deflated between two looks at whether the work was given up: a few milliseconds.
constexpr std::size_t kPiece = 64 << 10;

// Deflates the input set in `z` with `flush` into `out`, which grows by `room` whenever deflate
// fills it, until the input is taken and, with a flush, flushed whole.
void Run(z_stream& z, std::string& out, std::size_t room, int flush) {
  for (;;) {
    const int status = deflate(&z, flush);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) throw ECompressionError();
    if (status == Z_STREAM_END || (flush != Z_FINISH && z.avail_in == 0 && z.avail_out > 0)) return;
    if (z.avail_out > 0) continue;
    const std::size_t used = out.size();
    out.resize(used + room);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    z.avail_out = static_cast<uInt>(room);
  }
}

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

std::string BlockDeflater::Deflate(const unsigned char* data, std::size_t dictionary, std::size_t size, bool last,
                                   const std::function<bool()>& givenUp) {
  z_stream& z = stream_->z;
  if (deflateReset(&z) != Z_OK) throw ECompressionError();
  if (dictionary > 0 && deflateSetDictionary(&z, data, static_cast<uInt>(dictionary)) != Z_OK)
    throw ECompressionError();
  const std::size_t room = deflateBound(&z, static_cast<uLong>(size)) + kFlushMarker;
  std::string out(room, '\0');
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(room);
  for (std::size_t at = 0;;) {
    const std::size_t piece = std::min(kPiece, size - at);
    z.next_in = const_cast<unsigned char*>(data + dictionary + at);
    z.avail_in = static_cast<uInt>(piece);
    at += piece;
    const bool end = at == size;
    Run(z, out, room, !end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH);
    if (end || (givenUp && givenUp())) break;
  }
  out.resize(out.size() - z.avail_out);
  return out;
}

}  // namespace fernstow
