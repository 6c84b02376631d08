#include <gtest/gtest.h>

#include <string>

#include "support/Hex.h"
#include "zip/Pbkdf2.h"

namespace fernstow {
namespace {

using test::Chars;
using test::Hex;
using test::Octets;

struct Pbkdf2Case {
  std::string password, salt;
  unsigned iterations;
  std::string key;
};

// RFC 6070's vectors for PBKDF2-HMAC-SHA1, but for the one of 16,777,216 rounds.
const Pbkdf2Case kRfc6070[] = {
    {"password", "salt", 1, "0C 60 C8 0F 96 1F 0E 71 F3 A9 B5 24 AF 60 12 06 2F E0 37 A6"},
    {"password", "salt", 2, "EA 6C 01 4D C7 2D 6F 8C CD 1E D9 2A CE 1D 41 F0 D8 DE 89 57"},
    {"password", "salt", 4096, "4B 00 79 01 B7 65 48 9A BE AD 49 D9 26 F7 21 D0 65 A4 29 C1"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
     "3D 2E EC 4F E4 1C 84 9B 80 C8 D8 36 62 C0 E4 4A 8B 29 1A 96 4C F2 F0 70 38"},
    {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56 FA 6A A7 55 48 09 9D CC 37 D7 F0 34 25 E0 C3"},
};

TEST(Pbkdf2HmacSha1, KnownKeysAndTheSameAgainUnderOnePassword) {
  for (const Pbkdf2Case& c : kRfc6070) {
    SCOPED_TRACE(c.password + " " + std::to_string(c.iterations));
    platform::HmacSha1 prf(Octets(c.password));
    const std::size_t length = Octets(test::Bytes(c.key)).size();
    EXPECT_EQ(Hex(Chars(Pbkdf2HmacSha1(prf, Octets(c.salt), c.iterations, length))), c.key);
    EXPECT_EQ(Hex(Chars(Pbkdf2HmacSha1(prf, Octets(c.salt), c.iterations, length))), c.key);
  }
}

}  // namespace
}  // namespace fernstow
