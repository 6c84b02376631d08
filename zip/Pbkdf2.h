#pragma once
// PBKDF2 (RFC 8018) with HMAC-SHA1, as WinZip's AES encryption derives its keys.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Crypto.h"

namespace fernstow {

// `length` bytes derived from the password that `prf` is keyed with and `salt`, in `iterations`
// rounds. `prf` is left ready for another derivation under the same password.
std::vector<std::uint8_t> Pbkdf2HmacSha1(platform::HmacSha1& prf, std::span<const std::uint8_t> salt,
                                         unsigned iterations, std::size_t length);

}  // namespace fernstow
