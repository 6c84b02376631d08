#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace fernstow {

// One raw deflate stream that compresses the blocks of a larger stream each on its own, so that
// several can be compressed at once and their outputs joined in order into one stream.
class BlockDeflater {
 public:
  explicit BlockDeflater(int level);
  ~BlockDeflater();
  BlockDeflater(const BlockDeflater&) = delete;
  BlockDeflater& operator=(const BlockDeflater&) = delete;

  // Deflates the `size` bytes that follow the `dictionary` bytes at `data`, which prime the
  // stream as if it had just compressed them. A block that is not `last` ends on a byte boundary
  // with a sync flush, so that the next block's output continues the stream; the last ends it.
  std::string Deflate(const unsigned char* data, std::size_t dictionary, std::size_t size, bool last);

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

}  // namespace fernstow
