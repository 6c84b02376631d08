#include "../SealedPassword.h"

#include <windows.h>

#include <dpapi.h>

#include "../Error.h"
#include "../SystemError.h"
#include "lang/English.h"

namespace platform {
namespace {

// Ties the sealed bytes to this use: what another program sealed for the user does not unseal here.
constexpr char kEntropy[] = "Fernstow archive password";

DATA_BLOB BlobOf(const void* data, std::size_t size) {
  return {static_cast<DWORD>(size), static_cast<BYTE*>(const_cast<void*>(data))};
}

// A blob the system allocated, wiped and freed when it goes.
struct SystemBlob {
  DATA_BLOB blob{};
  SystemBlob() = default;
  SystemBlob(const SystemBlob&) = delete;
  SystemBlob& operator=(const SystemBlob&) = delete;
  ~SystemBlob() {
    if (!blob.pbData) return;
    Wipe(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
  }
};

constexpr char kDigits[] = "0123456789abcdef";

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string SealPassword(const Secret& password) {
  DATA_BLOB in = BlobOf(password.Bytes().data(), password.Bytes().size());
  DATA_BLOB entropy = BlobOf(kEntropy, sizeof kEntropy - 1);
  SystemBlob out;
  if (!CryptProtectData(&in, L"Fernstow", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob))
    ThrowLastError(fernstow::en::kCannotSealPassword);
  std::string text;
  text.reserve(out.blob.cbData * 2);
  for (DWORD i = 0; i < out.blob.cbData; ++i) {
    text.push_back(kDigits[out.blob.pbData[i] >> 4]);
    text.push_back(kDigits[out.blob.pbData[i] & 15]);
  }
  return text;
}

Secret UnsealPassword(const std::string& sealed) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < sealed.size(); i += 2) {
    const int high = DigitValue(sealed[i]), low = DigitValue(sealed[i + 1]);
    if (high < 0 || low < 0) throw fernstow::Error(fernstow::en::kCannotUnsealPassword);
    bytes.push_back(static_cast<char>(high << 4 | low));
  }
  if (sealed.size() % 2 != 0 || bytes.empty()) throw fernstow::Error(fernstow::en::kCannotUnsealPassword);
  DATA_BLOB in = BlobOf(bytes.data(), bytes.size());
  DATA_BLOB entropy = BlobOf(kEntropy, sizeof kEntropy - 1);
  SystemBlob out;
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob))
    ThrowLastError(fernstow::en::kCannotUnsealPassword);
  return Secret(std::string(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData));
}

}  // namespace platform
