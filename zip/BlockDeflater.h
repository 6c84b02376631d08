#pragma once
#include <cstddef>
#include <functional>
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
  // The bytes are taken a piece at a time, which gives the same output at every level but 0;
  // between pieces, `givenUp` may end the work: what was made so far is then returned, to be
  // thrown away.
  std::string Deflate(const unsigned char* data, std::size_t dictionary, std::size_t size, bool last,
                      const std::function<bool()>& givenUp = {});

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

}  // namespace fernstow
