#pragma once
// The module under test as a user's system meets it: its file, the programs that register it,
// the registry it writes, and the export that says whether it may be unloaded.
#include <windows.h>

#include <ole2.h>

#include <optional>
#include <string>

namespace fernstow::test {

// Fernstow.dll as built, in Windows form.
std::wstring ModuleFile();

// Runs a program of the system with its arguments and waits for it; its exit code.
DWORD RunProgram(const std::wstring& commandLine);

// A string value's text, read as stored (type REG_SZ, terminating NUL included in its size);
// nullopt when the key or the value is missing or of another type.
std::optional<std::wstring> RegistryText(HKEY root, const std::wstring& key, const std::wstring& name = L"");
bool KeyExists(HKEY root, const std::wstring& key);

// DllCanUnloadNow of the module loaded in this process.
HRESULT ModuleCanUnloadNow();

// Initialises COM in a single-threaded apartment for the life of the object, as on a shell thread.
class ApartmentThread {
 public:
  ApartmentThread();
  ~ApartmentThread();
  ApartmentThread(const ApartmentThread&) = delete;
  ApartmentThread& operator=(const ApartmentThread&) = delete;
};

// A COM interface pointer released with the object.
template <typename T>
struct ComPtr {
  T* p = nullptr;
  ComPtr() = default;
  explicit ComPtr(T* taken) : p(taken) {}
  ~ComPtr() {
    if (p) p->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* operator->() const { return p; }
  void** Out() { return reinterpret_cast<void**>(&p); }
};

}  // namespace fernstow::test
