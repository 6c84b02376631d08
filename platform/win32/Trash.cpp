// The Recycle Bin through the shell's file operation. SHFileOperationW rather than
// IFileOperation: it needs no COM apartment on the job's thread, and the flags say all that is
// wanted. A file the bin would not take (a drive without one, a file larger than the bin) the
// shell would destroy when told to ask nothing: a drive without a bin is refused here first, and
// FOF_WANTNUKEWARNING asks, in that one case, rather than destroy in silence.
#include "../Trash.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "../SystemError.h"
#include "WinString.h"

namespace platform {
namespace {

// The root of the drive or share that holds `path`, as SHQueryRecycleBinW takes it.
std::wstring RootOf(const std::wstring& path) {
  wchar_t root[MAX_PATH];
  if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH)) return path.substr(0, 3);
  return root;
}

}  // namespace

void MoveToTrash(const std::string& path) {
  const std::wstring wide = Wide(path);
  SHQUERYRBINFO bin{};
  bin.cbSize = sizeof bin;
  if (const HRESULT result = SHQueryRecycleBinW(RootOf(wide).c_str(), &bin); FAILED(result))
    throw SystemError(path + ": " + SystemReason(HRESULT_CODE(result)), HRESULT_CODE(result));
  const std::wstring from = wide + L'\0';  // the list ends with a second NUL
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
  const int result = SHFileOperationW(&operation);
  if (result != 0) throw SystemError(path + ": " + SystemReason(result), result);
  if (operation.fAnyOperationsAborted) throw SystemError(path + ": " + SystemReason(ERROR_CANCELLED), ERROR_CANCELLED);
}

}  // namespace platform
