#include "SelectDir.h"

#include <shlobj.h>

#include <algorithm>
#include <cwchar>

#include "ThemedScope.h"
#include "lang/Korean.h"
#include "platform/win32/Owned.h"
#include "platform/win32/WinString.h"

namespace fernstow::ui {
namespace {

using ItemList = platform::Owned<PIDLIST_ABSOLUTE, &CoTaskMemFree>;

// The longest path the wide functions take, with its terminating zero.
constexpr DWORD kLongestPath = 32768;

// Only folders of the file system can be confirmed, in the classic tree without an edit box or a
// new-folder button; without a callback nothing is preselected.
ItemList Browse(HWND owner) {
  const std::wstring title = platform::Wide(ko::kChooseFolderTitle);
  wchar_t displayName[MAX_PATH] = L"";
  BROWSEINFOW request{};
  request.hwndOwner = owner;
  request.pszDisplayName = displayName;
  request.lpszTitle = title.c_str();
  request.ulFlags = BIF_RETURNONLYFSDIRS;
  const ThemedScope themed;
  return ItemList(SHBrowseForFolderW(&request));
}

// The item's file-system path at any length, "" when it has none. A path that fills the buffer
// may have been cut short, so it is read again into a larger one.
std::wstring PathOf(PCIDLIST_ABSOLUTE item) {
  for (DWORD size = MAX_PATH;; size = std::min(size * 2, kLongestPath)) {
    std::wstring path(size, L'\0');
    if (SHGetPathFromIDListEx(item, path.data(), size, GPFIDL_DEFAULT)) {
      path.resize(std::wcslen(path.c_str()));
      if (path.size() + 1 < size || size == kLongestPath) return path;
    }
    if (size == kLongestPath) return L"";
  }
}

}  // namespace

std::string ChooseFolder(HWND owner) {
  const ItemList chosen = Browse(owner);
  return chosen ? platform::Narrow(PathOf(chosen.get())) : std::string();
}

}  // namespace fernstow::ui
