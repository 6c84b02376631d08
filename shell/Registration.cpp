/*
 * Writes string values and deletes keys under a RegistryRoot, which is a root handle plus a path
 * prefix. Deletion can also remove parents that the deletion leaves empty.
 */
#include "Registration.h"

#include "lang/English.h"
#include "platform/Error.h"
#include "platform/win32/Owned.h"

namespace fernstow::shell {
namespace {

using Key = platform::Owned<HKEY, &RegCloseKey>;

// False when the key cannot be opened or queried, so such a parent is kept.
bool IsEmptyKey(HKEY root, const std::wstring& path) {
  Key key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) return false;
  DWORD subkeys = 0, values = 0;
  return RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                          nullptr, nullptr) == ERROR_SUCCESS &&
         subkeys == 0 && values == 0;
}

}  // namespace

void SetRegistryValue(const RegistryRoot& root, const std::wstring& key, const std::wstring& name,
                      const std::wstring& data) {
  Key handle;
  const std::wstring path = root.prefix + key;
  if (RegCreateKeyExW(root.key, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                      handle.out(), nullptr) != ERROR_SUCCESS)
    throw Error(en::kRegistryEntryFailed);
  // The byte count includes the terminating null: "Apartment" is 9 characters, which gives 20
  // bytes.
  const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  if (RegSetValueExW(handle.get(), name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(data.c_str()), bytes) != ERROR_SUCCESS)
    throw Error(en::kRegistryEntryFailed);
}

void DeleteRegistryKey(const RegistryRoot& root, const std::wstring& key) {
  // The result is ignored, so a key that is already gone is no error.
  RegDeleteKeyW(root.key, (root.prefix + key).c_str());
  if (!root.pruneEmptyParents) return;
  // The walk climbs one component at a time and stops at the first parent that is not empty or
  // cannot be deleted. For "Directory\\ShellEx\\ContextMenuHandlers\\X" it tries
  // ContextMenuHandlers, then ShellEx, then Directory, and never goes above the prefix.
  for (std::wstring parent = key; parent.find(L'\\') != std::wstring::npos;) {
    parent.resize(parent.rfind(L'\\'));
    const std::wstring path = root.prefix + parent;
    if (!IsEmptyKey(root.key, path) || RegDeleteKeyW(root.key, path.c_str()) != ERROR_SUCCESS) return;
  }
}

}  // namespace fernstow::shell
