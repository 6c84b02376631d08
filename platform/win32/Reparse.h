#pragma once
#include <windows.h>

namespace platform {

// Only symbolic links and junctions are links; other reparse points, such as the placeholders of
// cloud-synced folders, are ordinary files and folders. Windows gives every reparse point its
// tag; Wine gives none (0) for the Unix links it shows as reparse points, which are links too.
inline bool IsLink(DWORD attributes, DWORD reparseTag) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  return reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT || reparseTag == 0;
}

}  // namespace platform
