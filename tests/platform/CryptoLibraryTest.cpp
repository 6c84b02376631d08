// Our HMAC-SHA1, on the library's plain SHA-1, against the library's own HMAC.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>
#include <vector>

#include "platform/Crypto.h"

namespace platform {
namespace {

TEST(HmacSha1, AgreesWithTheLibrarysHmac) {
  std::mt19937 random(20);
  auto bytes = [&](std::size_t size) {
    std::vector<std::uint8_t> out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
  };
  for (int round = 0; round < 300; ++round) {
    const std::vector<std::uint8_t> key = bytes(random() % 150), data = bytes(random() % 300);
    Sha1Digest expected;
    unsigned length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), expected.data(), &length);
    HmacSha1 hmac(key);
    hmac.Update(data);
    EXPECT_EQ(hmac.Finish(), expected) << "key of " << key.size() << " bytes, data of " << data.size();
  }
}

}  // namespace
}  // namespace platform
