#pragma once
// The threads of this process, to see that work on other threads ended with the call that began it.
#include <cstddef>

namespace fernstow::test {

std::size_t ThreadCount();

// Waits until this process has at most `count` threads, as a thread just joined may still be
// counted for a moment; false when it still has more after a few seconds.
bool ThreadsComeDownTo(std::size_t count);

}  // namespace fernstow::test
