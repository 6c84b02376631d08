// Times one key derivation of encrypted archives (66 bytes, 1,000 rounds) with our PBKDF2 against
// OpenSSL's one-call PKCS5_PBKDF2_HMAC, and the counter mode's throughput with AES through EVP
// (as platform::Aes256 does) against the older AES_encrypt, one block at a time.
//     build/linux/bench/crypto_bench [derivations]
// Times are the thread's processor time, which other work on the cores disturbs less than wall time.
// AES_encrypt is deprecated in OpenSSL 3; it is here only to be measured against.
#define OPENSSL_SUPPRESS_DEPRECATED

#include <openssl/aes.h>
#include <openssl/evp.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "zip/AesCtr.h"
#include "zip/Pbkdf2.h"

namespace {

double ProcessorSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Run>
void Time(const char* name, int times, double unit, const char* unit_name, Run run) {
  run();  // warm
  const double start = ProcessorSeconds();
  for (int i = 0; i < times; ++i) run();
  std::printf("%-48s %10.3f %s\n", name, (ProcessorSeconds() - start) / times * unit, unit_name);
}

}  // namespace

int main(int argc, char** argv) {
  const int derivations = argc > 1 ? std::atoi(argv[1]) : 2000;
  const std::string password = "correct horse battery staple";
  const std::vector<std::uint8_t> password_bytes(password.begin(), password.end());
  std::vector<std::uint8_t> salt(16, 0x5a), key(66);

  Time("PKCS5_PBKDF2_HMAC, per derivation", derivations, 1e3, "ms", [&] {
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                      1000, EVP_sha1(), static_cast<int>(key.size()), key.data());
    ++salt[0];
  });
  platform::HmacSha1 prf(password_bytes);
  Time("Pbkdf2HmacSha1, keyed once, per derivation", derivations, 1e3, "ms", [&] {
    key = fernstow::Pbkdf2HmacSha1(prf, salt, 1000, 66);
    ++salt[0];
  });
  Time("Pbkdf2HmacSha1, keyed each time, per derivation", derivations, 1e3, "ms", [&] {
    platform::HmacSha1 keyed(password_bytes);
    key = fernstow::Pbkdf2HmacSha1(keyed, salt, 1000, 66);
    ++salt[0];
  });

  const std::span<const std::uint8_t, 32> aes_key(key.data(), 32);
  std::vector<std::uint8_t> data(16 << 20, 0x42);
  fernstow::AesCtr ctr(aes_key);
  Time("AesCtr (EVP ECB, 256 blocks a call), 16 MiB", 10, 1e3, "ms", [&] { ctr.Apply(data.data(), data.size()); });
  AES_KEY schedule;
  AES_set_encrypt_key(aes_key.data(), 256, &schedule);
  Time("AES_encrypt block by block, 16 MiB", 10, 1e3, "ms", [&] {
    for (std::size_t at = 0; at < data.size(); at += 16) AES_encrypt(data.data() + at, data.data() + at, &schedule);
  });
  return 0;
}
