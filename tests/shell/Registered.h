#pragma once
// The module's registration as the registry holds it: every value that `regsvr32` writes, and a
// part of the registry as text, for the tests of registration and of the installer package.
#include <windows.h>

#include <string>
#include <vector>

#include "Module.h"

namespace fernstow::test {

inline const std::wstring kClsid = L"{FE1FC43A-D5A7-4A1C-ABEF-F07A8CEEB4D0}";
inline const std::wstring kProgId = L"Fernstow.ZamFernhold";
inline constexpr wchar_t kUserClasses[] = L"Software\\Classes\\";
// The key by which the shell finds the handler for folders.
inline const std::wstring kDirectoryHandler = L"Directory\\ShellEx\\ContextMenuHandlers\\ZamFernly";

struct Entry {
  std::wstring key, name, data;
};

// Every value registration writes, in its order, for a module registered from `server`.
std::vector<Entry> Entries(const std::wstring& server);
// The keys registration makes, each with everything below it.
std::vector<std::wstring> RegisteredKeys();

// Windows always has the user's classes, with at least their Local Settings key; a fresh Wine
// prefix has none until they are made.
bool MakeUserClasses();

// Every key and value below `key`, as text, to compare a part of the registry before and after.
std::wstring Dump(HKEY root, const std::wstring& key);
std::wstring LongPath(const std::wstring& path);

// regsvr32 /s with the options, on the module; its exit code.
DWORD Regsvr32(const std::wstring& options, const std::wstring& module = ModuleFile());

}  // namespace fernstow::test
