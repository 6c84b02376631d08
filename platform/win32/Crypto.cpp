#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <winternl.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "../Crypto.h"
#include "../Secret.h"
#include "../SystemError.h"
#include "Owned.h"
#include "lang/English.h"

namespace platform {
namespace {

// CNG takes sizes as ULONG: more goes in several calls, of whole AES blocks.
constexpr std::size_t kMostBytesAtOnce = std::numeric_limits<ULONG>::max() & ~std::size_t{15};

[[noreturn]] void ThrowStatus(NTSTATUS status, const char* call) {
  const auto code = static_cast<int>(RtlNtStatusToDosError(status));
  throw SystemError(fernstow::en::CryptographyFailed(call) + ": " + SystemReason(code), code);
}

void Check(NTSTATUS status, const char* call) {
  if (!BCRYPT_SUCCESS(status)) ThrowStatus(status, call);
}

void CloseAlgorithm(BCRYPT_ALG_HANDLE algorithm) { BCryptCloseAlgorithmProvider(algorithm, 0); }

// An algorithm opened once for the process (opening one is slow; its handle serves every thread),
// with the size of the objects its hashes or keys live in: we give them that memory, to wipe it.
struct Algorithm {
  Algorithm(const wchar_t* name, ULONG flags) {
    Check(BCryptOpenAlgorithmProvider(handle.out(), name, nullptr, flags), "BCryptOpenAlgorithmProvider");
    ULONG got = 0;
    Check(BCryptGetProperty(handle.get(), BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&object_size),
                            sizeof object_size, &got, 0),
          "BCryptGetProperty");
  }
  Owned<BCRYPT_ALG_HANDLE, &CloseAlgorithm> handle;
  DWORD object_size = 0;
};

const Algorithm& HmacSha1Algorithm() {
  static const Algorithm algorithm(BCRYPT_SHA1_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
  return algorithm;
}

const Algorithm& AesEcbAlgorithm() {
  static const Algorithm algorithm = [] {
    Algorithm aes(BCRYPT_AES_ALGORITHM, 0);
    Check(BCryptSetProperty(aes.handle.get(), BCRYPT_CHAINING_MODE,
                            reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                            sizeof BCRYPT_CHAIN_MODE_ECB, 0),
          "BCryptSetProperty");
    return aes;
  }();
  return algorithm;
}

// A hash state in memory of its own, wiped when it goes.
struct Hash {
  Hash() : object(HmacSha1Algorithm().object_size) {}
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;
  ~Hash() {
    handle.reset();
    Wipe(object.data(), object.size());
  }
  // This state becomes a copy of `other`.
  void CopyOf(const Hash& other) {
    handle.reset();
    Check(BCryptDuplicateHash(other.handle.get(), handle.out(), object.data(), static_cast<ULONG>(object.size()), 0),
          "BCryptDuplicateHash");
  }

  std::vector<UCHAR> object;
  Owned<BCRYPT_HASH_HANDLE, &BCryptDestroyHash> handle;
};

}  // namespace

// CNG's reusable hashes, which start afresh after each code, come with Windows 8: a copy of the
// keyed state serves as well on Windows 7 and costs no more than a copy of its memory.
struct HmacSha1::State {
  Hash keyed;    // the key's pads hashed, never changed after
  Hash current;  // the code being made
  State() = default;
  State(const State& other) {
    keyed.CopyOf(other.keyed);
    current.CopyOf(other.current);
  }
};

HmacSha1::HmacSha1(std::span<const std::uint8_t> key) : state_(std::make_unique<State>()) {
  Hash& keyed = state_->keyed;
  Check(BCryptCreateHash(HmacSha1Algorithm().handle.get(), keyed.handle.out(), keyed.object.data(),
                         static_cast<ULONG>(keyed.object.size()), const_cast<PUCHAR>(key.data()),
                         static_cast<ULONG>(key.size()), 0),
        "BCryptCreateHash");
  state_->current.CopyOf(keyed);
}

HmacSha1::HmacSha1(const HmacSha1& other) : state_(std::make_unique<State>(*other.state_)) {}

HmacSha1& HmacSha1::operator=(const HmacSha1& other) {
  if (this != &other) state_ = std::make_unique<State>(*other.state_);
  return *this;
}

HmacSha1::HmacSha1(HmacSha1&& other) noexcept = default;
HmacSha1& HmacSha1::operator=(HmacSha1&& other) noexcept = default;
HmacSha1::~HmacSha1() = default;

void HmacSha1::Update(std::span<const std::uint8_t> data) {
  while (!data.empty()) {
    const std::size_t now = std::min(data.size(), kMostBytesAtOnce);
    Check(BCryptHashData(state_->current.handle.get(), const_cast<PUCHAR>(data.data()), static_cast<ULONG>(now), 0),
          "BCryptHashData");
    data = data.subspan(now);
  }
}

Sha1Digest HmacSha1::Finish() {
  Sha1Digest code;
  Check(BCryptFinishHash(state_->current.handle.get(), code.data(), static_cast<ULONG>(code.size()), 0),
        "BCryptFinishHash");
  state_->current.CopyOf(state_->keyed);
  return code;
}

struct Aes256::State {
  std::vector<UCHAR> object = std::vector<UCHAR>(AesEcbAlgorithm().object_size);
  Owned<BCRYPT_KEY_HANDLE, &BCryptDestroyKey> key;
  ~State() {
    key.reset();
    Wipe(object.data(), object.size());
  }
};

Aes256::Aes256(std::span<const std::uint8_t, 32> key) : state_(std::make_unique<State>()) {
  Check(BCryptGenerateSymmetricKey(AesEcbAlgorithm().handle.get(), state_->key.out(), state_->object.data(),
                                   static_cast<ULONG>(state_->object.size()), const_cast<PUCHAR>(key.data()),
                                   static_cast<ULONG>(key.size()), 0),
        "BCryptGenerateSymmetricKey");
}

Aes256::Aes256(Aes256&& other) noexcept = default;
Aes256& Aes256::operator=(Aes256&& other) noexcept = default;
Aes256::~Aes256() = default;

void Aes256::EncryptBlocks(std::uint8_t* blocks, std::size_t count) {
  constexpr std::size_t kMostBlocks = kMostBytesAtOnce / 16;
  while (count > 0) {
    const std::size_t now = std::min(count, kMostBlocks);
    const auto size = static_cast<ULONG>(now * 16);
    ULONG written = 0;
    Check(BCryptEncrypt(state_->key.get(), blocks, size, nullptr, nullptr, 0, blocks, size, &written, 0),
          "BCryptEncrypt");
    blocks += size;
    count -= now;
  }
}

void RandomBytes(std::span<std::uint8_t> out) {
  while (!out.empty()) {
    const std::size_t now = std::min(out.size(), kMostBytesAtOnce);
    Check(BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(now), BCRYPT_USE_SYSTEM_PREFERRED_RNG),
          "BCryptGenRandom");
    out = out.subspan(now);
  }
}

}  // namespace platform
