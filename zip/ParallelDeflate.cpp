#include "ParallelDeflate.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "BlockPipeline.h"
#include "Crc32.h"

namespace fernstow {
namespace {

// Deflate's window: a block primed with it finds every match one stream would find.
constexpr std::size_t kDictionary = 32 << 10;
constexpr std::size_t kProgressEvery = 65536;
// Blocks in flight per worker: one being deflated, one waiting, so no worker idles while the
// oldest is written.
constexpr unsigned kBlocksPerWorker = 2;

// Reads the input in blocks, in order, each carrying the input before it as its dictionary.
class BlockReader {
 public:
  BlockReader(TStream& in, std::uint64_t length) : in_(in), length_(length) {}

  // The next block, or nullptr after the last.
  std::unique_ptr<DeflateBlock> Next() {
    if (ended_) return nullptr;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kParallelDeflateBlock, length_ - result_.read));
    std::unique_ptr<DeflateBlock> block = Primed(want);
    block->length = in_.Read(block->input.data() + block->dictionary, want);
    block->input.resize(block->dictionary + block->length);
    result_.crc = Crc32(result_.crc, block->input.data() + block->dictionary, block->length);
    result_.read += block->length;
    ended_ = block->length < want || result_.read == length_;  // a file that became shorter ends early
    block->last = ended_;
    tail_.assign(block->input.end() - std::min(kDictionary, block->input.size()), block->input.end());
    return block;
  }

  const DeflateResult& Result() const { return result_; }

 private:
  // A block with room for `size` bytes behind the input before them.
  std::unique_ptr<DeflateBlock> Primed(std::size_t size) const {
    auto block = std::make_unique<DeflateBlock>();
    block->input.reserve(tail_.size() + size);
    block->input.assign(tail_.begin(), tail_.end());
    block->input.resize(tail_.size() + size);
    block->dictionary = tail_.size();
    return block;
  }

  TStream& in_;
  const std::uint64_t length_;
  DeflateResult result_;
  std::vector<unsigned char> tail_;
  bool ended_ = false;
};

// Hands the blocks' output to the sink in order, cut where each 65,536 bytes of output are
// passed, and raises progress there.
class OrderedOutput {
 public:
  OrderedOutput(const DeflateSink& sink, const std::function<void(std::uint64_t)>& progress)
      : sink_(sink), progress_(progress) {}

  // `whole` is the entry's result, given with the last block.
  void Write(const DeflateBlock& block, const DeflateResult* whole) {
    const std::string& out = block.output;
    const auto* bytes = reinterpret_cast<const unsigned char*>(out.data());
    std::size_t at = 0;
    while (out.size() - at >= nextMark_ - written_) {
      const std::size_t piece = static_cast<std::size_t>(nextMark_ - written_);
      Pass(bytes + at, piece, nullptr);
      at += piece;
      nextMark_ += kProgressEvery;
      // The input of the block is taken as spread evenly over its output.
      if (progress_) progress_(consumed_ + block.length * at / out.size());
    }
    consumed_ += block.length;
    if (at < out.size() || whole) Pass(bytes + at, out.size() - at, whole);
  }

  std::uint64_t Written() const { return written_; }

 private:
  void Pass(const unsigned char* bytes, std::size_t size, const DeflateResult* whole) {
    written_ += size;
    sink_(bytes, size, whole);
  }

  const DeflateSink& sink_;
  const std::function<void(std::uint64_t)>& progress_;
  std::uint64_t written_ = 0, consumed_ = 0;
  std::uint64_t nextMark_ = kProgressEvery;
};

}  // namespace

DeflateResult ParallelDeflate(TStream& in, std::uint64_t length, int level, unsigned workers, const DeflateSink& sink,
                              const std::function<void(std::uint64_t consumed)>& progress, const Busy& busy) {
  BlockPipeline pipeline(level, workers);
  BlockReader reader(in, length);
  OrderedOutput output(sink, progress);
  const std::size_t window = std::max(workers, 1u) * kBlocksPerWorker;
  for (;;) {
    while (pipeline.InFlight() < window) {
      std::unique_ptr<DeflateBlock> next = reader.Next();
      if (!next) break;
      pipeline.Submit(std::move(next));
    }
    const std::unique_ptr<DeflateBlock> block = pipeline.Take(busy);
    if (!block) break;
    if (busy) busy();
    DeflateResult whole = reader.Result();
    whole.written = output.Written() + block->output.size();
    output.Write(*block, block->last ? &whole : nullptr);
  }
  DeflateResult result = reader.Result();
  result.written = output.Written();
  return result;
}

}  // namespace fernstow
