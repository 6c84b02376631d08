#pragma once
#include <windows.h>
// After windows.h, which it needs.
#include <shobjidl.h>

namespace platform {

// What the Recycle Bin's file operation is told before it deletes an item with these
// TRANSFER_SOURCE_FLAGS: go on only when it will recycle. Without TSF_DELETE_RECYCLE_IF_POSSIBLE
// the shell would delete outright (a file larger than the bin, a bin full or turned off by
// policy, a drive without one); the refusal stops the operation and the file stays.
inline constexpr HRESULT kWouldDeleteOutright = HRESULT_FROM_WIN32(ERROR_CANCELLED);

inline HRESULT RecycleOnly(DWORD transferFlags) {
  return (transferFlags & TSF_DELETE_RECYCLE_IF_POSSIBLE) ? S_OK : kWouldDeleteOutright;
}

}  // namespace platform
