#include "Deflater.h"

#include <zlib.h>

#include <algorithm>

#include "Crc32.h"
#include "lang/English.h"

namespace fernstow {

ECompressionError::ECompressionError() : Error(en::kDeflateFailed) {}
namespace {

constexpr std::size_t kOutBuffer = 65536;
constexpr std::size_t kInBuffer = 1 << 20;
// Raw deflate gives the bytes of a zlib stream without its 2-byte header and Adler-32 trailer,
// and saves computing the trailer; the first buffer is shorter by the header so that every
// later buffer fills at the same point of the stream as it would behind the header.
constexpr std::size_t kZlibHeader = 2;

}  // namespace

struct Deflater::Stream {
  z_stream z{};
  int level = 0;
  bool ready = false;
  ~Stream() {
    if (ready) deflateEnd(&z);
  }
  void Start(int wanted) {
    if (ready && level == wanted) {
      if (deflateReset(&z) != Z_OK) throw ECompressionError();
      return;
    }
    if (ready) deflateEnd(&z);
    ready = deflateInit2(&z, wanted, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (!ready) throw ECompressionError();
    level = wanted;
  }
};

Deflater::Deflater()
    : stream_(std::make_unique<Stream>()),
      input_(std::make_unique_for_overwrite<unsigned char[]>(kInBuffer)),
      output_(std::make_unique_for_overwrite<unsigned char[]>(kOutBuffer)) {}

Deflater::~Deflater() = default;

std::uint64_t DeflateBound(std::uint64_t length) {
  // zlib's own bound for stored blocks, the worst case at any level: 5 bytes per 16 KiB and a few more.
  return length + (length >> 14) * 5 + (length >> 12) + (length >> 25) + 13;
}

DeflateResult Deflater::Run(TStream& in, std::uint64_t length, int level, const DeflateSink& sink,
                            const std::function<void(std::uint64_t consumed)>& progress, const Busy& busy) {
  stream_->Start(level);
  z_stream& z = stream_->z;
  DeflateResult result;
  const auto emit = [&](std::size_t size, const DeflateResult* last) {
    result.written += size;
    sink(output_.get(), size, last);
    z.next_out = output_.get();
    z.avail_out = kOutBuffer;
  };
  z.next_out = output_.get();
  z.avail_out = kOutBuffer - kZlibHeader;
  std::size_t room = z.avail_out;
  while (result.read < length) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kInBuffer, length - result.read));
    const std::size_t got = in.Read(input_.get(), want);
    if (got == 0) break;  // the file became shorter: what it held is the entry
    result.crc = Crc32(result.crc, input_.get(), got);
    result.read += got;
    z.next_in = input_.get();
    z.avail_in = static_cast<uInt>(got);
    while (z.avail_in > 0) {
      if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR) throw ECompressionError();
      if (z.avail_out == 0) {
        emit(room, nullptr);
        room = kOutBuffer;
        if (progress) progress(z.total_in);
      }
      if (busy) busy();
    }
  }
  for (int status = Z_OK; status != Z_STREAM_END;) {
    status = deflate(&z, Z_FINISH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) throw ECompressionError();
    const std::size_t size = room - z.avail_out;
    room = kOutBuffer;
    if (status != Z_STREAM_END) {
      emit(size, nullptr);
      continue;
    }
    DeflateResult last = result;
    last.written += size;
    emit(size, &last);
  }
  return result;
}

}  // namespace fernstow
