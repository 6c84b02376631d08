#pragma once
// The shell's folder browser driven through its tree, as a user picks a folder in it.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/Owned.h"

namespace fernstow::test {

using ItemList = platform::Owned<PIDLIST_ABSOLUTE, &CoTaskMemFree>;
using TreePath = std::vector<std::wstring>;  // the texts of the items from the desktop down

// The shell's names for the items, as the browser shows them: a drive is " (C:)" under Wine and
// "Local Disk (C:)" on Windows, My Computer is named after the locale.
class ShellNames {
 public:
  ShellNames() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ShellNames() { CoUninitialize(); }
  ShellNames(const ShellNames&) = delete;
  ShellNames& operator=(const ShellNames&) = delete;

  static std::wstring Of(PCIDLIST_ABSOLUTE item) {
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME);
    return info.szDisplayName;
  }
  static std::wstring OfSpecial(int folder) {
    ItemList item;
    SHGetFolderLocation(nullptr, folder, nullptr, 0, item.out());
    return Of(item.get());
  }
  // Through My Computer and the drive down to the folder.
  static TreePath To(const std::filesystem::path& folder) {
    TreePath names{OfSpecial(CSIDL_DRIVES)};
    std::filesystem::path prefix = folder.root_path();
    names.push_back(OfPath(prefix));
    for (const auto& part : folder.relative_path()) names.push_back(OfPath(prefix /= part));
    return names;
  }

 private:
  static std::wstring OfPath(const std::filesystem::path& path) {
    const ItemList item(ILCreateFromPathW(path.c_str()));
    return Of(item.get());
  }
};

HTREEITEM Next(HWND tree, HTREEITEM item, WPARAM relation);
std::wstring TextOfItem(HWND tree, HTREEITEM item);
// The browser lists an item's children when it is expanded.
HTREEITEM ChildNamed(HWND tree, HTREEITEM parent, const std::wstring& name);
// Walks down the browser's tree from the desktop and selects the item at the end; false when one
// on the way is missing.
bool SelectInBrowser(HWND browser, const TreePath& path);

}  // namespace fernstow::test
