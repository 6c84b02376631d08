#pragma once
// Where registration writes: the machine's classes, or one user's.
#include <windows.h>

#include <ole2.h>

#include <string>

namespace fernstow::shell {

struct RegistryRoot {
  HKEY key;
  const wchar_t* prefix;  // before every key name
  // Removal also takes the parent keys that registration made and that are left empty. The
  // machine's classes keep theirs: Windows itself may have made them.
  bool pruneEmptyParents;
};

inline const RegistryRoot kMachineClasses{HKEY_CLASSES_ROOT, L"", false};
inline const RegistryRoot kUserClasses{HKEY_CURRENT_USER, L"Software\\Classes\\", true};

// Creates `key` with its missing parents and sets its string value `name` (empty: the default
// value). Throws fernstow::Error "Error creating system registry entry" when either step fails.
void SetRegistryValue(const RegistryRoot& root, const std::wstring& key, const std::wstring& name,
                      const std::wstring& data);
// Deletes `key`; a key that is missing, or still has subkeys, is left as it is. Under a root that
// prunes, each parent below the prefix that holds nothing more goes with it.
void DeleteRegistryKey(const RegistryRoot& root, const std::wstring& key);

}  // namespace fernstow::shell
