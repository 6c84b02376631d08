#include "BlockPipeline.h"

#include <algorithm>

namespace fernstow {
namespace {

void Deflate(DeflateBlock& block, BlockDeflater& deflater, const std::function<bool()>& givenUp = {}) {
  try {
    block.output = deflater.Deflate(block.input.data(), block.dictionary, block.length, block.last, givenUp);
  } catch (...) {
    block.error = std::current_exception();
  }
  block.input = {};
}

std::vector<std::unique_ptr<BlockDeflater>> MakeDeflaters(int level, unsigned workers) {
  std::vector<std::unique_ptr<BlockDeflater>> deflaters;
  for (unsigned i = 0; i < std::max(workers, 1u); ++i) deflaters.push_back(std::make_unique<BlockDeflater>(level));
  return deflaters;
}

}  // namespace

BlockPipeline::BlockPipeline(int level, unsigned workers)
    : deflaters_(MakeDeflaters(level, workers)), workers_(workers, [this](unsigned i) { Work(*deflaters_[i]); }) {}

BlockPipeline::~BlockPipeline() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
}

void BlockPipeline::Work(BlockDeflater& deflater) {
  for (;;) {
    DeflateBlock* block = nullptr;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return stop_ || !todo_.empty(); });
      if (stop_) return;
      block = todo_.front();
      todo_.pop_front();
    }
    Deflate(*block, deflater, [this] { return stop_.load(); });
    {
      std::lock_guard lock(mutex_);
      block->done = true;
    }
    done_.notify_all();
  }
}

void BlockPipeline::Submit(std::unique_ptr<DeflateBlock> block) {
  if (workers_.None()) {
    Deflate(*block, *deflaters_.front());
    block->done = true;
    order_.push_back(std::move(block));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    todo_.push_back(block.get());
    order_.push_back(std::move(block));
  }
  work_.notify_one();
}

std::unique_ptr<DeflateBlock> BlockPipeline::Take(const Busy& busy) {
  std::unique_lock lock(mutex_);
  if (order_.empty()) return nullptr;
  BusyWait(done_, lock, [this] { return order_.front()->done; }, busy);
  std::unique_ptr<DeflateBlock> block = std::move(order_.front());
  order_.pop_front();
  if (block->error) std::rethrow_exception(block->error);
  return block;
}

std::size_t BlockPipeline::InFlight() {
  std::lock_guard lock(mutex_);
  return order_.size();
}

}  // namespace fernstow
