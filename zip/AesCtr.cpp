#include "AesCtr.h"

#include <algorithm>

#include "platform/Secret.h"

namespace fernstow {

AesCtr::AesCtr(std::span<const std::uint8_t, 32> key) : aes_(key) {}

AesCtr::~AesCtr() { platform::Wipe(keystream_.data(), keystream_.size()); }

void AesCtr::Apply(std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    if (used_ == keystream_.size()) Refill();
    const std::size_t now = std::min(size, keystream_.size() - used_);
    for (std::size_t i = 0; i < now; ++i) data[i] ^= keystream_[used_ + i];
    used_ += now;
    data += now;
    size -= now;
  }
}

void AesCtr::Refill() {
  // Each block is the counter, little-endian; its high half stays zero.
  keystream_.fill(0);
  for (std::size_t block = 0; block < kBlocksAtOnce; ++block, ++counter_)
    for (std::size_t byte = 0; byte < 8; ++byte)
      keystream_[block * 16 + byte] = static_cast<std::uint8_t>(counter_ >> (8 * byte));
  aes_.EncryptBlocks(keystream_.data(), kBlocksAtOnce);
  used_ = 0;
}

}  // namespace fernstow
