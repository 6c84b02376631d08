#pragma once
// Raw inflate, as method 8 stores an entry's data: one zlib stream and one output buffer, reused
// entry after entry.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "BusyWait.h"

namespace fernstow {

class Inflater {
 public:
  Inflater();
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Begins a new deflate stream.
  void Start();
  // Inflates the next `size` bytes of the stream, adding the output's CRC-32 and length to the
  // totals. False when the bytes are no deflate data. `busy` is called at every output buffer:
  // a few bytes of input may stand for hundreds of mebibytes.
  bool Take(const unsigned char* data, std::size_t size, const Busy& busy = {});
  // Whether the stream has ended, and how many of the bytes last taken lay past its end.
  bool Ended() const { return ended_; }
  std::size_t Unused() const { return unused_; }
  std::uint32_t Crc() const { return crc_; }
  std::uint64_t Length() const { return length_; }

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  std::unique_ptr<unsigned char[]> output_;
  bool ended_ = false;
  std::size_t unused_ = 0;
  std::uint32_t crc_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace fernstow
