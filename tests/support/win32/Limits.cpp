#include "../Limits.h"

namespace fernstow::test {

bool LimitAddressSpace(std::uint64_t) { return false; }

}  // namespace fernstow::test
