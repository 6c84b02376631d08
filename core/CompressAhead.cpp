#include "CompressAhead.h"

#include "zip/AesEntry.h"
#include "zip/SourceFile.h"

namespace fernstow {
namespace {

constexpr std::uint64_t kLargestAhead = 1 << 20;  // larger files wait for their turn
// Held at once for each worker: enough that none waits for the writer, which only copies the
// prepared data out, yet no more, so that memory stays a few mebibytes on any tree.
constexpr std::uint64_t kBytesAheadPerWorker = 4 * kLargestAhead;
constexpr std::size_t kFilesAheadPerWorker = 64;

// Thrown on a worker's thread when the files are given up in the middle of one.
struct GivenUp : std::exception {};

}  // namespace

CompressAhead::CompressAhead(std::size_t count, PathOf pathOf, int level, unsigned workers, WhileReading whileReading,
                             const platform::Secret& password)
    : count_(count),
      pathOf_(std::move(pathOf)),
      whileReading_(std::move(whileReading)),
      level_(level),
      password_(PasswordKey(password)),
      mostFiles_(kFilesAheadPerWorker * workers),
      mostBytes_(kBytesAheadPerWorker * workers),
      workers_(workers, [this](unsigned) { Work(); }) {}

CompressAhead::~CompressAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
}

bool CompressAhead::MayStart() const {
  return stop_ || next_ >= count_ || (next_ < taken_ + mostFiles_ && bytesAhead_ < mostBytes_);
}

void CompressAhead::Work() {
  std::optional<Deflater> deflater;
  std::optional<platform::HmacSha1> password;
  try {
    deflater.emplace();
    // One worker at a time: CNG does not promise that a hash state may be copied on several threads at once.
    std::lock_guard lock(mutex_);
    password = password_;
  } catch (const std::exception&) {
    // Without a deflater and a password of its own the worker leaves each file it comes to for its turn.
    deflater.reset();
  }
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock lock(mutex_);
      room_.wait(lock, [this] { return MayStart(); });
      if (stop_ || next_ >= count_) return;
      index = next_++;
    }
    std::optional<TPreparedData> data = deflater ? Prepare(index, *deflater, password) : std::nullopt;
    {
      std::lock_guard lock(mutex_);
      if (data) bytesAhead_ += data->bytes.size();
      done_.emplace(index, std::move(data));
    }
    ready_.notify_all();
  }
}

std::optional<TPreparedData> CompressAhead::Take(std::size_t index, const Busy& busy) {
  if (workers_.None()) return std::nullopt;
  std::unique_lock lock(mutex_);
  BusyWait(ready_, lock, [&] { return done_.contains(index); }, busy);
  auto found = done_.find(index);
  std::optional<TPreparedData> data = std::move(found->second);
  done_.erase(found);
  if (data) bytesAhead_ -= data->bytes.size();
  taken_ = index + 1;
  lock.unlock();
  room_.notify_all();
  return data;
}

// A file that cannot be read now, or whose path cannot be made, is left to its turn, where reading it again either works or
// raises the error at the place the job would meet it without reading ahead.
std::optional<TPreparedData> CompressAhead::Prepare(std::size_t index, Deflater& deflater,
                                                    std::optional<platform::HmacSha1>& password) const {
  try {
    const std::string path = pathOf_(index);
    if (path.empty()) return std::nullopt;
    SourceFile file(platform::File(path, platform::OpenMode::Read));
    TPreparedData data;
    data.info = file.Opened();
    data.length = data.info.size;
    if (data.length == 0 || data.length > kLargestAhead) return std::nullopt;
    const DeflateSink sink = [&](const unsigned char* bytes, std::size_t size, const DeflateResult*) {
      data.bytes.append(reinterpret_cast<const char*>(bytes), size);
    };
    data.result = deflater.Run(file.Stream(), data.length, level_, sink, [&](std::uint64_t consumed) {
      data.progress.push_back(consumed);
      if (whileReading_) whileReading_(index);
    }, [this] {
      if (stop_) throw GivenUp();
    });
    data.changed = file.ChangedWhileRead(data.result.read);
    if (password) {
      data.bytes = AesSealer(*password).Whole(KeptOutput(data.result, data.bytes));
      data.sealed = true;
    }
    return data;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace fernstow
