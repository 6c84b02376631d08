#pragma once
// Compresses the coming files of a run of additions on worker threads, each into memory, so that
// deflate keeps every core busy while the entries are still written one after another, in order,
// with the very bytes that compressing them one at a time gives. Only small files are taken
// ahead, and only so many bytes at once, so memory stays bounded; the rest, and any file that
// could not be read ahead, are compressed at their turn as usual.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zip/BusyWait.h"
#include "zip/Deflater.h"
#include "zip/PreparedData.h"
#include "zip/WorkerThreads.h"
#include "platform/Crypto.h"
#include "platform/Secret.h"

namespace fernstow {

class CompressAhead {
 public:
  // The path of file `index`, asked for as a worker comes to it, from any worker's thread.
  using PathOf = std::function<std::string(std::size_t index)>;

  // A test's hook: file `index` is being read, on the worker's thread, each time its compression
  // makes progress.
  using WhileReading = std::function<void(std::size_t index)>;

  // Files 0 to count - 1, at zlib's `level`; with no workers every file is left to its turn, and
  // so is a file whose path is empty. Workers that the system cannot start are done without.
  // With a password each file's data is also encrypted with it, on the worker, which derives the
  // file's keys there: that costs about as much per file as compressing a small one.
  CompressAhead(std::size_t count, PathOf pathOf, int level, unsigned workers, WhileReading whileReading = {},
                const platform::Secret& password = {});
  // Gives up the files not taken, also those being compressed, and waits only for the workers to
  // see that: a few milliseconds.
  ~CompressAhead();
  CompressAhead(const CompressAhead&) = delete;
  CompressAhead& operator=(const CompressAhead&) = delete;

  // The prepared data of file `index`, or nullopt when it is to be compressed at its turn.
  // Indexes are taken in increasing order. `busy` is called while it waits.
  std::optional<TPreparedData> Take(std::size_t index, const Busy& busy = {});

 private:
  void Work();
  std::optional<TPreparedData> Prepare(std::size_t index, Deflater& deflater,
                                       std::optional<platform::HmacSha1>& password) const;
  bool MayStart() const;

  const std::size_t count_;
  const PathOf pathOf_;
  const WhileReading whileReading_;
  const int level_;
  const std::optional<platform::HmacSha1> password_;  // each worker derives keys with its own copy
  const std::size_t mostFiles_;    // files started and not yet taken, at most
  const std::uint64_t mostBytes_;  // prepared bytes held before a worker waits
  std::mutex mutex_;
  std::condition_variable room_;   // a worker may start the next file
  std::condition_variable ready_;  // a file is done
  std::size_t next_ = 0;           // the next file a worker starts
  std::size_t taken_ = 0;          // files taken so far
  std::uint64_t bytesAhead_ = 0;   // prepared bytes not yet taken
  std::atomic<bool> stop_ = false;  // also read by workers in the middle of a file
  std::unordered_map<std::size_t, std::optional<TPreparedData>> done_;
  WorkerThreads workers_;  // last, so that they are joined before the rest goes
};

}  // namespace fernstow
