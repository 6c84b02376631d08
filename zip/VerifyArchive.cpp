#include "VerifyArchive.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include <zlib.h>

#include "AesEntry.h"
#include "Inflater.h"
#include "WorkerThreads.h"
#include "Zip64.h"
#include "ZipReading.h"
#include "lang/English.h"

namespace fernstow {
namespace {

constexpr std::size_t kPiece = 1 << 18;
constexpr std::uint16_t kStored = 0, kDeflated = 8;

[[noreturn]] void Fail(const TZipArcEntriesEntry& entry, const std::string& what) {
  throw EZipError(en::NotAsWritten(entry.Name(), what));
}

// The directory read back holds the records written, in their order. `step` is called at each
// entry read: the local headers of many small files take a while.
void CheckDirectory(const std::string& path, const TZipArc::TEntries& written, const Busy& step) {
  TFileStream file(path, platform::OpenMode::Read);
  const ArchiveRead read = ReadArchive(file, [&step](int, int) { step(); });
  if (!read.isZipFile || read.foundByScan) throw EZipError(en::kDirectoryNotReadBack);
  if (read.directory.Count() != written.Count())
    throw EZipError(en::EntriesReadBack(read.directory.Count(), written.Count()));
  for (int i = 0; i < written.Count(); ++i) {
    const TZipArcEntriesEntry entry = written[i];
    if (ToBytes(read.directory[i].CentralRecord) != ToBytes(entry.CentralRecord)) Fail(entry, en::kRecordDiffers);
  }
}

// Whether the local header names the entry and repeats its method, time and, before the data
// or in a descriptor behind it, its CRC-32 and sizes.
bool Agrees(const TLocalFile& local, const TCentralDirectoryFile& c, const WideValues& wide) {
  if (local.FileName != c.FileName || local.Method != c.Method || local.Flags != c.Flags || local.Time != c.Time ||
      local.Date != c.Date || local.VersionNeeded != c.VersionNeeded)
    return false;
  if (local.Flags & kDataDescriptorFlag) return false;  // never written so: the sizes are known before the data
  const auto sizes = ReadLocalWide(local);
  return sizes && local.Crc32 == c.Crc32 && sizes->compressed == wide.compressed &&
         sizes->uncompressed == wide.uncompressed;
}

// One thread's means to check entries: its own handle on the file, inflater and buffer.
class EntryChecker {
 public:
  // `step` is called before each entry, each piece read and each piece inflated.
  EntryChecker(const std::string& path, Busy step, const platform::Secret& password)
      : file_(path, platform::OpenMode::Read),
        buffer_(std::make_unique<unsigned char[]>(kPiece)),
        step_(std::move(step)),
        password_(PasswordKey(password)) {}

  void Check(const TZipArcEntriesEntry& entry) {
    step_();
    const TCentralDirectoryFile& c = entry.CentralRecord;
    const WideValues wide = Wide(c);
    // One read takes a small entry whole: its header, as long as the central record's, and data.
    file_.Seek(wide.offset);
    const std::uint64_t record = kLocalFixedSize + c.NameLength + c.ExtraLength + wide.compressed;
    held_ = file_.Read(buffer_.get(), static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, record)));
    const TLocalFile local = LocalHeader(entry, wide.offset);
    if (!Agrees(local, c, wide)) Fail(entry, en::kLocalHeaderDiffers);
    const bool encrypted = c.Method == kAesMethod;
    if (encrypted && AesFieldOf(local.Extra) != AesFieldOf(c.Extra)) Fail(entry, en::kLocalHeaderDiffers);
    const std::optional<std::uint16_t> method = encrypted ? AesMethodOf(c.Extra) : c.Method;
    if (method != kStored && method != kDeflated) Fail(entry, en::kUnknownMethodBack);
    const std::uint64_t dataStart = wide.offset + kLocalFixedSize + local.NameLength + local.ExtraLength;
    const Data data{entry, dataStart, wide.compressed, encrypted};
    if (method == kStored ? !ReadStored(data) : !Inflate(data)) Fail(entry, en::kDataNotInflated);
    if (length_ != wide.uncompressed) Fail(entry, en::SizeReadBack(length_, wide.uncompressed));
    // Encrypted entries record no CRC: their code checked the bytes written, and the CRC the
    // writer kept checks what they hold, where it is known.
    const std::optional<std::uint32_t> crc = encrypted ? entry.DataCrc : c.Crc32;
    if (crc && crc_ != *crc) Fail(entry, en::CrcReadBack(crc_, *crc));
  }

 private:
  // The local header at `at`, from the bytes held when they hold it whole; the bytes held past
  // it are the data's first.
  TLocalFile LocalHeader(const TZipArcEntriesEntry& entry, std::uint64_t at) {
    const std::string_view held(reinterpret_cast<const char*>(buffer_.get()), held_);
    if (held.size() < kLocalFixedSize || ReadU32(held, 0) != kLocalSignature) Fail(entry, en::kNoLocalHeaderBack);
    TLocalFile local = LocalFromBytes(held);
    const std::size_t header = kLocalFixedSize + local.NameLength + local.ExtraLength;
    if (header > held.size()) {  // longer than the central record's: read on its own
      held_ = used_ = 0;
      local.FileName = file_.ReadAt(at + kLocalFixedSize, local.NameLength);
      local.Extra = file_.ReadAt(at + kLocalFixedSize + local.NameLength, local.ExtraLength);
      return local;
    }
    local.FileName = held.substr(kLocalFixedSize, local.NameLength);
    local.Extra = held.substr(kLocalFixedSize + local.NameLength, local.ExtraLength);
    used_ = header;
    return local;
  }

  // Feeds the `size` bytes at `at` to `take` a piece at a time, starting with those held; false
  // when the file ends first or `take` refuses a piece.
  template <typename Take>
  bool Pieces(std::uint64_t at, std::uint64_t size, Take take) {
    const auto first = static_cast<std::size_t>(std::min<std::uint64_t>(size, held_ - used_));
    if (first > 0 && !take(buffer_.get() + used_, first, first == size)) return false;
    if (first == size) return true;
    file_.Seek(at + first);
    for (std::uint64_t left = size - first; left > 0;) {
      step_();
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
      const std::size_t got = file_.Read(buffer_.get(), want);
      if (got < want || !take(buffer_.get(), got, left == got)) return false;
      left -= got;
    }
    return true;
  }

  // Where an entry's data lies, and whether it is encrypted.
  struct Data {
    const TZipArcEntriesEntry& entry;
    std::uint64_t at = 0, size = 0;
    bool encrypted = false;
  };
  using Sink = std::function<bool(unsigned char* data, std::size_t size, bool last)>;

  // Feeds the entry's data to `take` a piece at a time; encrypted data decrypted, once the
  // password is found to fit it, and its code checked at its end.
  bool Feed(const Data& data, const Sink& take) {
    if (!data.encrypted) return Pieces(data.at, data.size, take);
    if (!password_) Fail(data.entry, en::kEncryptedNoPassword);
    if (data.size < kAesOverhead) return false;
    Decrypting decrypting(data, *password_, take);
    return Pieces(data.at, data.size, [&](unsigned char* piece, std::size_t got, bool) {
      return decrypting.Take(piece, got);
    });
  }

  // Splits encrypted data into its header, ciphertext and code as its pieces come.
  class Decrypting {
   public:
    Decrypting(const Data& data, platform::HmacSha1& password, const Sink& take)
        : data_(data), password_(password), take_(take), cipherEnd_(data.size - kAesCodeSize) {}

    bool Take(unsigned char* piece, std::size_t got) {
      std::size_t i = 0;
      while (i < got && seen_ < kAesHeaderSize) header_[seen_++] = piece[i++];
      if (seen_ == kAesHeaderSize && !cipher_) Start();
      const auto text = static_cast<std::size_t>(std::min<std::uint64_t>(got - i, cipherEnd_ - std::min(seen_, cipherEnd_)));
      if (text > 0) {
        cipher_->Decrypt(piece + i, text);
        seen_ += text;
        if (!take_(piece + i, text, seen_ == cipherEnd_)) return false;
        i += text;
      }
      while (i < got) code_[seen_++ - cipherEnd_] = piece[i++];
      if (seen_ == data_.size && cipher_->Code() != code_) Fail(data_.entry, en::kCodeDiffers);
      return true;
    }

   private:
    void Start() {
      cipher_.emplace(password_, std::span(header_).first<kAesSaltSize>());
      if (!std::equal(cipher_->Verifier().begin(), cipher_->Verifier().end(), header_.begin() + kAesSaltSize))
        Fail(data_.entry, en::kPasswordRefused);
    }

    const Data& data_;
    platform::HmacSha1& password_;
    const Sink& take_;
    const std::uint64_t cipherEnd_;
    std::uint64_t seen_ = 0;
    std::array<std::uint8_t, kAesHeaderSize> header_{};
    std::array<std::uint8_t, kAesCodeSize> code_{};
    std::optional<AesCipher> cipher_;
  };

  bool ReadStored(const Data& data) {
    crc_ = 0, length_ = 0;
    return Feed(data, [this](const unsigned char* data, std::size_t got, bool) {
      crc_ = static_cast<std::uint32_t>(crc32(crc_, data, static_cast<uInt>(got)));  // zlib's, as the inflater's
      length_ += got;
      return true;
    });
  }

  // The deflate stream must end with the entry's last byte, not before and not after.
  bool Inflate(const Data& data) {
    inflater_.Start();
    const bool whole = Feed(data, [this](const unsigned char* data, std::size_t got, bool last) {
      return !inflater_.Ended() && inflater_.Take(data, got, step_) &&
             (!inflater_.Ended() || (last && inflater_.Unused() == 0));
    });
    crc_ = inflater_.Crc(), length_ = inflater_.Length();
    return whole && inflater_.Ended();
  }

  TFileStream file_;
  Inflater inflater_;
  std::unique_ptr<unsigned char[]> buffer_;
  const Busy step_;
  std::size_t held_ = 0, used_ = 0;  // bytes read ahead into the buffer, and those taken
  std::optional<platform::HmacSha1> password_;
  std::uint32_t crc_ = 0;
  std::uint64_t length_ = 0;
};

// What the threads share: the checks to be done, the directory's and one per entry, and the first
// failure, which stops them all.
class Checks {
 public:
  explicit Checks(std::size_t entries) : entries_(entries) {}

  bool TakeDirectory() { return !directoryTaken_.exchange(true); }
  // The next entry's place in the order; nullopt when none is left or the checks stopped.
  std::optional<std::size_t> Next() {
    if (stopped_) return std::nullopt;
    const std::size_t place = next_++;
    return place < entries_ ? std::optional(place) : std::nullopt;
  }
  void Done() {
    {
      std::lock_guard lock(mutex_);
      ++done_;
    }
    changed_.notify_all();
  }
  void Fail(std::exception_ptr error) {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::move(error);
      stopped_ = true;
    }
    changed_.notify_all();
  }
  bool Stopped() const { return stopped_; }
  // Until every check is done or one failed.
  void Wait(const Busy& busy) {
    std::unique_lock lock(mutex_);
    BusyWait(changed_, lock, [this] { return stopped_ || done_ == entries_ + 1; }, busy);
  }
  void RaiseFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  const std::size_t entries_;
  std::atomic<bool> directoryTaken_ = false;
  std::atomic<std::size_t> next_ = 0;
  std::atomic<bool> stopped_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t done_ = 0;
  std::exception_ptr failure_;
};

// Thrown on a helper's thread once the checks stopped: the failure that stopped them is raised.
struct GivenUp {};

}  // namespace

void VerifyArchive(const std::string& path, const TZipArc::TEntries& written, unsigned threads, const Busy& busy,
                   const platform::Secret& password) {
  // The largest first, so that no thread is left with a long entry while the others are done.
  std::vector<std::pair<std::uint64_t, int>> order;  // each entry's compressed size and index
  order.reserve(static_cast<std::size_t>(written.Count()));
  for (int i = 0; i < written.Count(); ++i) order.emplace_back(Wide(written[i].CentralRecord).compressed, i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // The first thread reads the directory back while the others begin on the entries.
  Checks checks(order.size());
  const auto work = [&](const Busy& step) {
    try {
      if (checks.TakeDirectory()) CheckDirectory(path, written, step), checks.Done();
      EntryChecker checker(path, step, password);
      while (const auto place = checks.Next()) checker.Check(written[order[*place].second]), checks.Done();
    } catch (...) {  // handed to the caller's thread, which throws the first
      checks.Fail(std::current_exception());
    }
  };
  {
    const Busy helperStep = [&checks] {
      if (checks.Stopped()) throw GivenUp();
    };
    WorkerThreads helpers(std::max(threads, 1u) - 1, [&](unsigned) { work(helperStep); });
    const Busy callerStep = [&busy] {
      if (busy) busy();
    };
    work(callerStep);
    try {
      checks.Wait(busy);
    } catch (...) {
      checks.Fail(std::current_exception());
    }
  }
  checks.RaiseFailure();
}

}  // namespace fernstow
