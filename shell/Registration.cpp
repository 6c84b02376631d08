#include "Registration.h"

#include "lang/English.h"
#include "platform/Error.h"

namespace fernstow::shell {
namespace {

bool IsEmptyKey(HKEY root, const std::wstring& path) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  DWORD subkeys = 0, values = 0;
  const LSTATUS info = RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                        nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(handle);
  return info == ERROR_SUCCESS && subkeys == 0 && values == 0;
}

}  // namespace

void SetRegistryValue(const RegistryRoot& root, const std::wstring& key, const std::wstring& name,
                      const std::wstring& data) {
  HKEY handle = nullptr;
  const std::wstring path = root.prefix + key;
  if (RegCreateKeyExW(root.key, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS)
    throw Error(en::kRegistryEntryFailed);
  const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  const LSTATUS set = RegSetValueExW(handle, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(data.c_str()), bytes);
  RegCloseKey(handle);
  if (set != ERROR_SUCCESS) throw Error(en::kRegistryEntryFailed);
}

void DeleteRegistryKey(const RegistryRoot& root, const std::wstring& key) {
  RegDeleteKeyW(root.key, (root.prefix + key).c_str());
  if (!root.pruneEmptyParents) return;
  for (std::wstring parent = key; parent.find(L'\\') != std::wstring::npos;) {
    parent.resize(parent.rfind(L'\\'));
    const std::wstring path = root.prefix + parent;
    if (!IsEmptyKey(root.key, path) || RegDeleteKeyW(root.key, path.c_str()) != ERROR_SUCCESS) return;
  }
}

}  // namespace fernstow::shell
