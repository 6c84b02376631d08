#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Crypto.h"
#include "support/Hex.h"

namespace platform {
namespace {

using fernstow::test::Bytes;
using fernstow::test::Chars;
using fernstow::test::Hex;
using fernstow::test::Octets;

std::string Code(HmacSha1& hmac, const std::string& data) {
  hmac.Update(Octets(data));
  return Hex(Chars(hmac.Finish()));
}

struct HmacCase {
  std::string key, data, code;
};

// RFC 2202's test cases for HMAC-SHA1, with keys shorter than, as long as and longer than a block.
const HmacCase kRfc2202[] = {
    {std::string(20, '\x0b'), "Hi There", "B6 17 31 86 55 05 72 64 E2 8B C0 B6 FB 37 8C 8E F1 46 BE 00"},
    {"Jefe", "what do ya want for nothing?", "EF FC DF 6A E5 EB 2F A2 D2 74 16 D5 F1 84 DF 9C 25 9A 7C 79"},
    {std::string(20, '\xaa'), std::string(50, '\xdd'), "12 5D 73 42 B9 AC 11 CD 91 A3 9A F4 8A A1 7B 4F 63 F1 75 D3"},
    {Bytes("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19"), std::string(50, '\xcd'),
     "4C 90 07 F4 02 62 50 C6 BC 84 14 F9 BF 50 C8 6C 2D 72 35 DA"},
    {std::string(20, '\x0c'), "Test With Truncation", "4C 1A 03 42 4B 55 E0 7F E7 F2 7B E1 D5 8B B9 32 4A 9A 5A 04"},
    {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
     "AA 4A E5 E1 52 72 D0 0E 95 70 56 37 CE 8A 3B 55 ED 40 21 12"},
    {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
     "E8 E9 9D 0F 45 23 7D 78 6D 6B BA A7 96 5C 78 08 BB FF 1A 91"},
};

TEST(HmacSha1, KnownCodesWholeAndInPiecesAndAgain) {
  for (const HmacCase& c : kRfc2202) {
    SCOPED_TRACE(c.data);
    HmacSha1 hmac(Octets(c.key));
    EXPECT_EQ(Code(hmac, c.data), c.code);
    // The next code starts afresh under the key, and the data may come in pieces.
    for (std::size_t cut = 0; cut <= c.data.size(); cut += 7) hmac.Update(Octets(c.data.substr(0, cut)));
    hmac.Finish();
    for (std::size_t at = 0; at < c.data.size(); at += 7) hmac.Update(Octets(c.data.substr(at, 7)));
    EXPECT_EQ(Hex(Chars(hmac.Finish())), c.code);
  }
}

TEST(HmacSha1, CopiesAndMovesGoOnOnTheirOwn) {
  const HmacCase& jefe = kRfc2202[1];
  HmacSha1 original(Octets(jefe.key));
  original.Update(Octets(jefe.data.substr(0, 10)));
  HmacSha1 copy(original);
  copy.Update(Octets(" something else"));
  original.Update(Octets(jefe.data.substr(10)));
  EXPECT_EQ(Hex(Chars(original.Finish())), jefe.code);
  HmacSha1 fresh(Octets(jefe.key));
  EXPECT_EQ(Hex(Chars(copy.Finish())), Code(fresh, jefe.data.substr(0, 10) + " something else"));

  HmacSha1 other(Octets("another key"));
  other = copy;
  EXPECT_EQ(Code(other, jefe.data), jefe.code);
  HmacSha1 moved(std::move(copy));
  EXPECT_EQ(Code(moved, jefe.data), jefe.code);
  other = std::move(moved);
  EXPECT_EQ(Code(other, jefe.data), jefe.code);
}

// FIPS-197, appendix C.3: AES-256.
TEST(Aes256, KnownBlockAloneAndAmongOthers) {
  const std::string key =
      Bytes("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
  const std::string plain = Bytes("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
  const std::string cipher = "8E A2 B7 CA 51 67 45 BF EA FC 49 90 4B 49 60 89";
  const std::vector<std::uint8_t> key_octets = Octets(key);
  Aes256 aes(std::span<const std::uint8_t, 32>(key_octets.data(), 32));

  std::vector<std::uint8_t> block = Octets(plain);
  aes.EncryptBlocks(block.data(), 1);
  EXPECT_EQ(Hex(Chars(block)), cipher);

  // Each block on its own: the same block thrice gives the same cipher thrice.
  std::vector<std::uint8_t> blocks = Octets(plain + plain + plain);
  aes.EncryptBlocks(blocks.data(), 3);
  EXPECT_EQ(Hex(Chars(blocks)), cipher + " " + cipher + " " + cipher);

  Aes256 moved(std::move(aes));
  block = Octets(plain);
  moved.EncryptBlocks(block.data(), 1);
  EXPECT_EQ(Hex(Chars(block)), cipher);
}

TEST(RandomBytes, FillsEachTimeAnew) {
  std::vector<std::uint8_t> first(64), second(64);
  RandomBytes(first);
  RandomBytes(second);
  EXPECT_NE(first, second);
  EXPECT_NE(first, std::vector<std::uint8_t>(64));
  RandomBytes({});
}

}  // namespace
}  // namespace platform
