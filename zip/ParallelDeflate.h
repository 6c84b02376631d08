#pragma once
// Deflating one large file on several threads at once.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "BusyWait.h"
#include "Deflater.h"
#include "Stream.h"

namespace fernstow {

// Files larger than this are deflated in blocks on several threads: smaller ones keep the bytes
// of one stream, and only over several blocks do the threads pay for starting.
inline constexpr std::uint64_t kParallelDeflateAbove = 8 << 20;
// The blocks it is cut into: many per file keep every worker busy, and each costs only a flush
// marker and the matches that would have reached back across its start.
inline constexpr std::size_t kParallelDeflateBlock = 1 << 20;

// Reads up to `length` bytes from `in` in order, checksumming them on the way, and hands them to
// `sink` as one raw deflate stream at zlib `level`, made of blocks that `workers` threads deflate
// at once, each primed with the input before it. Memory stays bounded by a few blocks whatever
// the length. Each time the output passes another 65,536 bytes, `progress` gets the input that
// the output so far stands for. `busy` is called at each block and while the caller's thread
// waits for the workers; what it throws stops them and is raised.
DeflateResult ParallelDeflate(TStream& in, std::uint64_t length, int level, unsigned workers, const DeflateSink& sink,
                              const std::function<void(std::uint64_t consumed)>& progress, const Busy& busy = {});

}  // namespace fernstow
