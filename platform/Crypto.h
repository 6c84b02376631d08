#pragma once
// The cryptography of encrypted archives, from the system's own library: CNG on Windows,
// OpenSSL's libcrypto elsewhere. Failures of the library throw SystemError.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

using Sha1Digest = std::array<std::uint8_t, 20>;

// HMAC-SHA1 under one key. The key's inner and outer pad states are hashed once, when it is made,
// and every code starts from copies of them: a key derivation makes thousands of codes under one
// key. A copy is an independent state under the same key, for another thread.
class HmacSha1 {
 public:
  explicit HmacSha1(std::span<const std::uint8_t> key);
  HmacSha1(const HmacSha1& other);
  HmacSha1& operator=(const HmacSha1& other);
  HmacSha1(HmacSha1&& other) noexcept;
  HmacSha1& operator=(HmacSha1&& other) noexcept;
  ~HmacSha1();

  void Update(std::span<const std::uint8_t> data);
  // The code of everything given since the last code; the next one starts afresh under the key.
  Sha1Digest Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// AES-256 of whole 16-byte blocks, each on its own (ECB): the building block of the archives'
// counter mode, given many counter blocks at once.
class Aes256 {
 public:
  explicit Aes256(std::span<const std::uint8_t, 32> key);
  Aes256(Aes256&& other) noexcept;
  Aes256& operator=(Aes256&& other) noexcept;
  ~Aes256();

  // Encrypts `count` blocks at `blocks` in place.
  void EncryptBlocks(std::uint8_t* blocks, std::size_t count);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Fills `out` from the system's random source.
void RandomBytes(std::span<std::uint8_t> out);

}  // namespace platform
