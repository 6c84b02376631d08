#pragma once
// The module under test as a user's system meets it: its file, the programs that register it,
// the registry it writes; and COM in this thread.
#include <windows.h>

#include <ole2.h>

#include <optional>
#include <string>

#include "ModuleLife.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/ComPtr.h"
#include "platform/win32/Owned.h"

namespace fernstow::test {

using Key = platform::Owned<HKEY, &RegCloseKey>;
using Handle = platform::Owned<HANDLE, &CloseHandle>;
using Library = platform::Owned<HMODULE, &FreeLibrary>;

// A file of the build, named by its Unix path, in Windows form.
std::wstring WindowsPath(const std::string& unixPath);
// Fernstow.dll as built, in Windows form.
std::wstring ModuleFile();

// Runs a program of the system with its arguments and waits for it; its exit code. Given a file,
// the program writes its standard output and error there.
DWORD RunProgram(const std::wstring& commandLine, HANDLE output = nullptr);

// A string value's text, read as stored (type REG_SZ, terminating NUL included in its size);
// nullopt when the key or the value is missing or of another type.
std::optional<std::wstring> RegistryText(HKEY root, const std::wstring& key, const std::wstring& name = L"");
bool KeyExists(HKEY root, const std::wstring& key);

// COM in a single-threaded apartment for the life of the object, as on a shell thread.
using ApartmentThread = platform::ComApartment;
using platform::ComPtr;
using menuhost::LetMessagesThroughUntil;
using menuhost::LetWindowsFinish;
using menuhost::ModuleCanUnloadNow;

}  // namespace fernstow::test
