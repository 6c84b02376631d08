// SHA1_Init and its kin are deprecated in OpenSSL 3 in favour of EVP digests, yet still there. A
// key derivation makes two codes of two compressions each per round, and EVP's per-call dispatch
// and allocation would cost more than those compressions: the plain SHA-1 it is, in this file only.
#define OPENSSL_SUPPRESS_DEPRECATED

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <climits>

#include "../Crypto.h"
#include "../Secret.h"
#include "../SystemError.h"
#include "lang/English.h"

namespace platform {
namespace {

constexpr std::size_t kShaBlock = 64;

[[noreturn]] void ThrowCryptoError(const char* call) {
  const unsigned long code = ERR_get_error();
  char reason[256] = "unknown reason";
  if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
  ERR_clear_error();
  throw SystemError(fernstow::en::CryptographyFailed(call) + ": " + reason, static_cast<int>(code));
}

void Check(int result, const char* call) {
  if (result != 1) ThrowCryptoError(call);
}

// A SHA-1 state that has hashed one block: the key XORed with `pad`.
SHA_CTX PadState(const std::uint8_t (&key)[kShaBlock], std::uint8_t pad) {
  std::uint8_t block[kShaBlock];
  for (std::size_t i = 0; i < kShaBlock; ++i) block[i] = key[i] ^ pad;
  SHA_CTX state;
  SHA1_Init(&state);
  SHA1_Update(&state, block, sizeof block);
  Wipe(block, sizeof block);
  return state;
}

}  // namespace

struct HmacSha1::State {
  SHA_CTX inner, outer;  // the pads hashed, never changed after
  SHA_CTX current;       // the inner hash of the code being made
  ~State() { Wipe(this, sizeof *this); }
};

HmacSha1::HmacSha1(std::span<const std::uint8_t> key) : state_(std::make_unique<State>()) {
  // A key longer than a block is its digest (RFC 2104); a shorter one is padded with zeros.
  std::uint8_t block[kShaBlock] = {};
  if (key.size() > kShaBlock)
    SHA1(key.data(), key.size(), block);
  else
    std::copy(key.begin(), key.end(), block);
  state_->inner = PadState(block, 0x36);
  state_->outer = PadState(block, 0x5c);
  state_->current = state_->inner;
  Wipe(block, sizeof block);
}

HmacSha1::HmacSha1(const HmacSha1& other) : state_(std::make_unique<State>(*other.state_)) {}

HmacSha1& HmacSha1::operator=(const HmacSha1& other) {
  if (this != &other) state_ = std::make_unique<State>(*other.state_);
  return *this;
}

HmacSha1::HmacSha1(HmacSha1&& other) noexcept = default;
HmacSha1& HmacSha1::operator=(HmacSha1&& other) noexcept = default;
HmacSha1::~HmacSha1() = default;

void HmacSha1::Update(std::span<const std::uint8_t> data) { SHA1_Update(&state_->current, data.data(), data.size()); }

Sha1Digest HmacSha1::Finish() {
  Sha1Digest code;
  SHA1_Final(code.data(), &state_->current);
  SHA_CTX outer = state_->outer;
  SHA1_Update(&outer, code.data(), code.size());
  SHA1_Final(code.data(), &outer);
  Wipe(&outer, sizeof outer);
  state_->current = state_->inner;
  return code;
}

// EVP's ECB uses the processor's AES instructions over a whole run of blocks in one call.
struct Aes256::State {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  ~State() { EVP_CIPHER_CTX_free(context); }  // which wipes the key schedule
};

Aes256::Aes256(std::span<const std::uint8_t, 32> key) : state_(std::make_unique<State>()) {
  if (!state_->context) ThrowCryptoError("EVP_CIPHER_CTX_new");
  Check(EVP_EncryptInit_ex(state_->context, EVP_aes_256_ecb(), nullptr, key.data(), nullptr), "EVP_EncryptInit_ex");
  Check(EVP_CIPHER_CTX_set_padding(state_->context, 0), "EVP_CIPHER_CTX_set_padding");
}

Aes256::Aes256(Aes256&& other) noexcept = default;
Aes256& Aes256::operator=(Aes256&& other) noexcept = default;
Aes256::~Aes256() = default;

void Aes256::EncryptBlocks(std::uint8_t* blocks, std::size_t count) {
  constexpr std::size_t kMostBlocks = INT_MAX / 16;
  while (count > 0) {
    const std::size_t now = std::min(count, kMostBlocks);
    int written = 0;
    Check(EVP_EncryptUpdate(state_->context, blocks, &written, blocks, static_cast<int>(now * 16)),
          "EVP_EncryptUpdate");
    blocks += now * 16;
    count -= now;
  }
}

void RandomBytes(std::span<std::uint8_t> out) {
  while (!out.empty()) {
    const std::size_t now = std::min<std::size_t>(out.size(), INT_MAX);
    Check(RAND_bytes(out.data(), static_cast<int>(now)), "RAND_bytes");
    out = out.subspan(now);
  }
}

}  // namespace platform
