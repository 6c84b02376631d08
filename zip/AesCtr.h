#pragma once
// AES-256 in the counter mode of WinZip's AES encryption: the counter is a 16-byte little-endian
// number that starts at 1, and each keystream block is the counter's block encrypted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Crypto.h"

namespace fernstow {

class AesCtr {
 public:
  explicit AesCtr(std::span<const std::uint8_t, 32> key);
  AesCtr(AesCtr&&) noexcept = default;
  AesCtr& operator=(AesCtr&&) noexcept = default;
  ~AesCtr();  // wipes the keystream left
  // Encrypts (or decrypts: the same) `size` bytes in place, going on where the last call ended.
  void Apply(std::uint8_t* data, std::size_t size);

 private:
  void Refill();

  static constexpr std::size_t kBlocksAtOnce = 256;
  platform::Aes256 aes_;
  std::uint64_t counter_ = 1;  // the low half; no entry reaches 2^64 blocks
  std::array<std::uint8_t, kBlocksAtOnce * 16> keystream_{};
  std::size_t used_ = keystream_.size();
};

}  // namespace fernstow
