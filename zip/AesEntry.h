#pragma once
// WinZip's AES encryption of an entry, AE-2 with 256-bit keys. The entry says method 99 and keeps
// the method of its data in an extra field of its own; its data is a salt of its own and a
// password verifier, the compressed data in AES counter mode, and the first 10 bytes of an
// HMAC-SHA1 over that ciphertext. Its CRC is 0: the code checks the data instead, and a CRC of
// the plain data would tell something of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "AesCtr.h"
#include "Records.h"
#include "platform/Crypto.h"
#include "platform/Secret.h"

namespace fernstow {

inline constexpr std::uint16_t kAesMethod = 99;
inline constexpr std::uint16_t kAesVersionNeeded = 51;  // APPNOTE's version for AES encryption
inline constexpr std::uint16_t kEncryptedFlag = 0x0001;
inline constexpr std::size_t kAesSaltSize = 16, kAesVerifierSize = 2, kAesCodeSize = 10;
// What goes before the ciphertext, and all that encryption adds to the data.
inline constexpr std::size_t kAesHeaderSize = kAesSaltSize + kAesVerifierSize;
inline constexpr std::size_t kAesOverhead = kAesHeaderSize + kAesCodeSize;

// The password as entries' keys are derived from it, an HMAC-SHA1 keyed with it; nullopt for an
// empty one, which encrypts nothing.
std::optional<platform::HmacSha1> PasswordKey(const platform::Secret& password);

// Makes a local record an encrypted one whose data is compressed with `method`; on a record made
// so already, sets that method.
void MarkAes(TLocalFile& local, std::uint16_t method);
// The AES extra field of `extra` as it stands; empty when it has none.
std::string AesFieldOf(std::string_view extra);
// The method of the data under an AE-2 field with 256-bit keys in `extra`; nullopt when there is
// no such field.
std::optional<std::uint16_t> AesMethodOf(std::string_view extra);

// The keys of one entry, derived from the password (an HMAC-SHA1 keyed with it) and the entry's
// salt: AES in counter mode, and the code of the ciphertext made as it goes by.
class AesCipher {
 public:
  AesCipher(platform::HmacSha1& password, std::span<const std::uint8_t, kAesSaltSize> salt);
  const std::array<std::uint8_t, kAesVerifierSize>& Verifier() const { return verifier_; }
  void Encrypt(std::uint8_t* data, std::size_t size);
  void Decrypt(std::uint8_t* data, std::size_t size);
  // The code of the ciphertext so far.
  std::array<std::uint8_t, kAesCodeSize> Code();

 private:
  struct Keys;
  explicit AesCipher(const Keys& keys);

  AesCtr ctr_;
  platform::HmacSha1 mac_;
  std::array<std::uint8_t, kAesVerifierSize> verifier_{};
};

// Encrypts one entry's data as it goes by, under a salt drawn from the system's random source.
class AesSealer {
 public:
  explicit AesSealer(platform::HmacSha1& password);
  // What goes before the ciphertext: the salt and the verifier.
  const std::string& Header() const { return header_; }
  void Encrypt(std::string& piece);
  // What goes after it.
  std::string Code();
  // The whole data of an entry holding `plain`, given at once: header, ciphertext and code.
  std::string Whole(std::string_view plain);

 private:
  static std::array<std::uint8_t, kAesSaltSize> NewSalt();

  std::array<std::uint8_t, kAesSaltSize> salt_;
  AesCipher cipher_;
  std::string header_;
};

}  // namespace fernstow
