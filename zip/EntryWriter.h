#pragma once
// Writing one entry's local record and data into an archive stream.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Deflater.h"
#include "PreparedData.h"
#include "Records.h"
#include "Stream.h"
#include "platform/Crypto.h"
#include "platform/Secret.h"

namespace fernstow {

// What an entry's data comes from: a stream to compress, data compressed ahead, or bytes to
// store as they are.
struct EntrySource {
  TStream* stream = nullptr;
  const TPreparedData* prepared = nullptr;
  const std::string* stored = nullptr;
  std::uint64_t Length() const;
};

// What an entry's data became.
struct DataSizes {
  std::uint64_t uncompressed = 0, compressed = 0;
  std::uint32_t crc = 0;  // of the data read, also where the entry records none
};

// Compression progress: input taken so far, and the entry's size.
using OnCompressed = std::function<void(std::uint64_t consumed, std::uint64_t total)>;

class EntryWriter {
 public:
  // Writes `local` and the entry's data at `offset`, settling the CRC and sizes in `local`, and
  // gives the sizes. A stream's `length` bytes are compressed at zlib `level`; progress comes for
  // every full output buffer, and `busy` often while they are compressed.
  DataSizes Write(TStream& out, std::uint64_t offset, TLocalFile& local, const EntrySource& source, std::uint64_t length,
             int level, const OnCompressed& progress, const Busy& busy = {});
  // Threads that deflate one large stream together; with fewer than two every stream is deflated
  // as one, on the caller's thread.
  void SetThreads(unsigned threads) { threads_ = threads; }
  // With a password, every entry of a file is encrypted with it (AES-256), those of folders and
  // links aside; an empty one encrypts none.
  void SetPassword(const platform::Secret& password);
  // The password, as an HMAC-SHA1 keyed with it, while entries are encrypted.

 private:
  DataSizes WriteStreamed(TStream& out, std::uint64_t offset, TLocalFile& local, TStream& data, std::uint64_t length,
                     int level, const OnCompressed& progress, const Busy& busy);
  DataSizes WritePrepared(TStream& out, std::uint64_t offset, TLocalFile& local, const TPreparedData& data,
                          const OnCompressed& progress);

  std::unique_ptr<Deflater> deflater_;  // made at the first compressed entry, then reused
  unsigned threads_ = std::thread::hardware_concurrency();
  std::optional<platform::HmacSha1> password_;
};

}  // namespace fernstow
