#pragma once
// Limits a test sets on its own process, to see how the code behaves when the system says no.
#include <cstdint>

namespace fernstow::test {

// Lets this process map only `extraBytes` beyond what it maps now, so that a new thread's stack
// cannot be had. False where the system has no such limit.
bool LimitAddressSpace(std::uint64_t extraBytes);

}  // namespace fernstow::test
