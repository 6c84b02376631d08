#include "platform/win32/RecycleOnly.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The flags the shell hands a progress sink before each deletion: only one that recycles goes on.
TEST(RecycleOnly, LetsThroughOnlyADeletionThatRecycles) {
  const struct {
    DWORD flags;
    bool allowed;
  } cases[] = {
      {TSF_DELETE_RECYCLE_IF_POSSIBLE, true},
      {TSF_DELETE_RECYCLE_IF_POSSIBLE | TSF_USE_FULL_ACCESS | TSF_SUSPEND_SHELLEVENTS, true},
      {TSF_NORMAL, false},  // the bin cannot hold it: the shell would delete outright
      {TSF_USE_FULL_ACCESS | TSF_SUSPEND_SHELLEVENTS, false},
      {static_cast<DWORD>(~TSF_DELETE_RECYCLE_IF_POSSIBLE), false},
  };
  for (const auto& c : cases) {
    const HRESULT answer = RecycleOnly(c.flags);
    EXPECT_EQ(c.allowed ? S_OK : kWouldDeleteOutright, answer) << std::hex << c.flags;
  }
}

}  // namespace
}  // namespace platform
