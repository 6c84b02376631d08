#include "AesEntry.h"

#include <algorithm>
#include <vector>

#include "Pbkdf2.h"

namespace fernstow {
namespace {

constexpr std::uint16_t kAesFieldId = 0x9901;
constexpr std::uint16_t kAe2 = 2;
constexpr std::uint8_t kStrength256 = 3;
constexpr std::size_t kAesFieldData = 7;  // version, vendor, strength, method
constexpr unsigned kIterations = 1000;
constexpr std::size_t kKeySize = 32;

std::string AesField(std::uint16_t method) {
  std::string field;
  AppendU16(field, kAesFieldId);
  AppendU16(field, kAesFieldData);
  AppendU16(field, kAe2);
  field += "AE";
  field += static_cast<char>(kStrength256);
  AppendU16(field, method);
  return field;
}

std::uint8_t* Bytes(std::string& piece) { return reinterpret_cast<std::uint8_t*>(piece.data()); }

}  // namespace

std::optional<platform::HmacSha1> PasswordKey(const platform::Secret& password) {
  if (password.Empty()) return std::nullopt;
  const std::string& bytes = password.Bytes();
  return platform::HmacSha1(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void MarkAes(TLocalFile& local, std::uint16_t method) {
  if (const auto place = FindExtraField(local.Extra, kAesFieldId)) local.Extra.erase(place->at, place->size);
  local.Extra += AesField(method);
  local.ExtraLength = static_cast<std::uint16_t>(local.Extra.size());
  local.Method = kAesMethod;
  local.Flags |= kEncryptedFlag;
  local.VersionNeeded = std::max(local.VersionNeeded, kAesVersionNeeded);
}

std::string AesFieldOf(std::string_view extra) {
  const auto place = FindExtraField(extra, kAesFieldId);
  return place ? std::string(extra.substr(place->at, place->size)) : std::string();
}

std::optional<std::uint16_t> AesMethodOf(std::string_view extra) {
  const std::string field = AesFieldOf(extra);
  if (field.size() != kExtraHeaderSize + kAesFieldData) return std::nullopt;
  const std::string_view data = std::string_view(field).substr(kExtraHeaderSize);
  if (ReadU16(data, 0) != kAe2 || data.substr(2, 2) != "AE" || static_cast<std::uint8_t>(data[4]) != kStrength256)
    return std::nullopt;
  return ReadU16(data, 5);
}

// The derived bytes: the AES key, the HMAC key and the verifier, wiped when they go.
struct AesCipher::Keys {
  std::vector<std::uint8_t> bytes;
  ~Keys() { platform::Wipe(bytes.data(), bytes.size()); }
};

AesCipher::AesCipher(platform::HmacSha1& password, std::span<const std::uint8_t, kAesSaltSize> salt)
    : AesCipher(Keys{Pbkdf2HmacSha1(password, salt, kIterations, 2 * kKeySize + kAesVerifierSize)}) {}

AesCipher::AesCipher(const Keys& keys)
    : ctr_(std::span(keys.bytes).first<kKeySize>()), mac_(std::span(keys.bytes).subspan(kKeySize, kKeySize)) {
  std::copy_n(keys.bytes.begin() + 2 * kKeySize, kAesVerifierSize, verifier_.begin());
}

void AesCipher::Encrypt(std::uint8_t* data, std::size_t size) {
  ctr_.Apply(data, size);
  mac_.Update({data, size});
}

void AesCipher::Decrypt(std::uint8_t* data, std::size_t size) {
  mac_.Update({data, size});
  ctr_.Apply(data, size);
}

std::array<std::uint8_t, kAesCodeSize> AesCipher::Code() {
  const platform::Sha1Digest digest = mac_.Finish();
  std::array<std::uint8_t, kAesCodeSize> code;
  std::copy_n(digest.begin(), kAesCodeSize, code.begin());
  return code;
}

std::array<std::uint8_t, kAesSaltSize> AesSealer::NewSalt() {
  std::array<std::uint8_t, kAesSaltSize> salt;
  platform::RandomBytes(salt);
  return salt;
}

AesSealer::AesSealer(platform::HmacSha1& password) : salt_(NewSalt()), cipher_(password, salt_) {
  header_.assign(salt_.begin(), salt_.end());
  header_.append(cipher_.Verifier().begin(), cipher_.Verifier().end());
}

void AesSealer::Encrypt(std::string& piece) { cipher_.Encrypt(Bytes(piece), piece.size()); }

std::string AesSealer::Code() {
  const auto code = cipher_.Code();
  return std::string(code.begin(), code.end());
}

std::string AesSealer::Whole(std::string_view plain) {
  std::string data(plain);
  Encrypt(data);
  return header_ + data + Code();
}

}  // namespace fernstow
