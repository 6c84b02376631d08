#include "Pbkdf2.h"

#include <algorithm>

#include "platform/Secret.h"

namespace fernstow {

std::vector<std::uint8_t> Pbkdf2HmacSha1(platform::HmacSha1& prf, std::span<const std::uint8_t> salt,
                                         unsigned iterations, std::size_t length) {
  std::vector<std::uint8_t> key(length);
  for (std::size_t done = 0, index = 1; done < length; ++index) {
    const std::uint8_t big_endian_index[4] = {static_cast<std::uint8_t>(index >> 24),
                                              static_cast<std::uint8_t>(index >> 16),
                                              static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    prf.Update(salt);
    prf.Update(big_endian_index);
    platform::Sha1Digest u = prf.Finish();
    platform::Sha1Digest t = u;
    for (unsigned round = 1; round < iterations; ++round) {
      prf.Update(u);
      u = prf.Finish();
      for (std::size_t i = 0; i < t.size(); ++i) t[i] ^= u[i];
    }
    const std::size_t now = std::min(t.size(), length - done);
    std::copy_n(t.begin(), now, key.begin() + static_cast<std::ptrdiff_t>(done));
    done += now;
    platform::Wipe(u.data(), u.size());
    platform::Wipe(t.data(), t.size());
  }
  return key;
}

}  // namespace fernstow
