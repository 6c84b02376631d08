// Our PBKDF2 against the library's own, over random passwords, salts, rounds and lengths.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <vector>

#include "zip/Pbkdf2.h"

namespace fernstow {
namespace {

TEST(Pbkdf2HmacSha1, AgreesWithTheLibrarysPbkdf2) {
  std::mt19937 random(6070);
  auto bytes = [&](std::size_t size) {
    std::vector<std::uint8_t> out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
  };
  for (int round = 0; round < 100; ++round) {
    const std::vector<std::uint8_t> password = bytes(random() % 100), salt = bytes(random() % 40);
    const unsigned iterations = 1 + random() % 1200;
    const std::size_t length = 1 + random() % 100;
    std::vector<std::uint8_t> expected(length);
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                                salt.data(), static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha1(),
                                static_cast<int>(length), expected.data()),
              1);
    platform::HmacSha1 prf(password);
    EXPECT_EQ(Pbkdf2HmacSha1(prf, salt, iterations, length), expected)
        << password.size() << "-byte password, " << salt.size() << "-byte salt, " << iterations << " rounds";
  }
}

}  // namespace
}  // namespace fernstow
