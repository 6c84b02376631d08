#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Hex.h"
#include "zip/AesCtr.h"

namespace fernstow {
namespace {

using test::Chars;
using test::Hex;
using test::Octets;

std::vector<std::uint8_t> Key() {
  std::vector<std::uint8_t> key(32);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0x80 + i);
  return key;
}

std::span<const std::uint8_t, 32> Span(const std::vector<std::uint8_t>& key) {
  return std::span<const std::uint8_t, 32>(key.data(), 32);
}

// Made with OpenSSL's command line, on the counter blocks 1, 2 and 3 in little-endian order:
//   python3 -c "import sys; sys.stdout.buffer.write(b''.join(n.to_bytes(16, 'little') for n in (1, 2, 3)))" |
//     openssl enc -aes-256-ecb -nopad -K 808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f
// and that keystream XORed with the plain text's 41 bytes.
TEST(AesCtr, KnownCipherAndBackAgain) {
  const std::string plain = "Counter blocks 1, 2, 3, little-endian!!!!";
  const std::string cipher =
      "DB B0 28 EA 3A E4 4C 0D AF 82 CD DD 27 33 8F 7C DC EA 70 B5 C2 43 DB 2F 6F F0 12 CD 65 C7 BE 2C FF C4 4E 4A "
      "3F D0 0B 09 50";
  const std::vector<std::uint8_t> key = Key();
  std::vector<std::uint8_t> data = Octets(plain);
  AesCtr(Span(key)).Apply(data.data(), data.size());
  EXPECT_EQ(Hex(Chars(data)), cipher);
  AesCtr(Span(key)).Apply(data.data(), data.size());
  EXPECT_EQ(Chars(data), plain);
}

// Past several refills of the keystream: block n is the counter n encrypted, however the calls cut
// the bytes.
TEST(AesCtr, ManyRefillsInOddPieces) {
  const std::vector<std::uint8_t> key = Key();
  constexpr std::size_t kBlocks = 1100;
  std::vector<std::uint8_t> expected(kBlocks * 16 - 5);
  std::vector<std::uint8_t> counters(kBlocks * 16);
  for (std::size_t n = 1; n <= kBlocks; ++n)
    for (std::size_t byte = 0; byte < 8; ++byte)
      counters[(n - 1) * 16 + byte] = static_cast<std::uint8_t>(n >> (8 * byte));
  platform::Aes256(Span(key)).EncryptBlocks(counters.data(), kBlocks);
  std::copy_n(counters.begin(), expected.size(), expected.begin());

  std::vector<std::uint8_t> whole(expected.size());
  AesCtr(Span(key)).Apply(whole.data(), whole.size());
  EXPECT_EQ(whole, expected);

  std::vector<std::uint8_t> pieces(expected.size());
  AesCtr ctr(Span(key));
  for (std::size_t at = 0, size = 0; at < pieces.size(); at += size, size = size * 3 % 4099 + 1)
    ctr.Apply(pieces.data() + at, std::min(size, pieces.size() - at));
  EXPECT_EQ(pieces, expected);
}

}  // namespace
}  // namespace fernstow
