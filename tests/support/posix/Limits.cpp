#include "../Limits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace fernstow::test {

bool LimitAddressSpace(std::uint64_t extraBytes) {
  std::uint64_t pages = 0;
  if (!(std::ifstream("/proc/self/statm") >> pages)) return false;
  const rlimit limit{pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + extraBytes, RLIM_INFINITY};
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace fernstow::test
