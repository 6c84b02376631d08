#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BlockDeflater.h"
#include "BusyWait.h"
#include "WorkerThreads.h"

namespace fernstow {

// A block of a stream to deflate: the bytes before it that prime the deflater, then its own.
struct DeflateBlock {
  std::vector<unsigned char> input;  // let go once deflated
  std::size_t dictionary = 0;
  std::size_t length = 0;  // its own bytes
  bool last = false;
  std::string output;
  std::exception_ptr error;
  bool done = false;
};

// Worker threads that deflate blocks in any order while their caller hands them in and takes
// them back in the order given.
class BlockPipeline {
 public:
  // Workers that the system cannot start are done without; with none, the caller's thread
  // deflates each block as it is handed in.
  BlockPipeline(int level, unsigned workers);
  // Gives up the blocks not taken, also those being deflated, and waits only for the workers to
  // see that: a few milliseconds.
  ~BlockPipeline();
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;

  void Submit(std::unique_ptr<DeflateBlock> block);
  // The oldest block handed in and not yet taken, once deflated; nullptr when there is none.
  // A block that failed raises its error here. `busy` is called while it waits.
  std::unique_ptr<DeflateBlock> Take(const Busy& busy = {});
  // Blocks handed in and not yet taken.
  std::size_t InFlight();

 private:
  void Work(BlockDeflater& deflater);

  std::vector<std::unique_ptr<BlockDeflater>> deflaters_;  // made first, so that a failure throws here
  std::mutex mutex_;
  std::condition_variable work_;  // a block waits for a worker, or the workers are to stop
  std::condition_variable done_;  // a block is deflated
  std::deque<std::unique_ptr<DeflateBlock>> order_;
  std::deque<DeflateBlock*> todo_;
  std::atomic<bool> stop_ = false;  // also read by workers in the middle of a block
  WorkerThreads workers_;           // last, so that they are joined before the rest goes
};

}  // namespace fernstow
