#include "Module.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace fernstow::test {

// The build runs on Linux and names the module by its Unix path, which Wine's drive Z: maps.
std::wstring WindowsPath(const std::string& unixPath) {
  std::wstring path = L"Z:";
  for (const char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

std::wstring ModuleFile() { return WindowsPath(FERNSTOW_MODULE); }

DWORD RunProgram(const std::wstring& commandLine, HANDLE output) {
  std::wstring line = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (output) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = output;
  }
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, output != nullptr, 0, nullptr, nullptr, &startup,
                      &started))
    throw std::runtime_error("cannot start a program");
  const Handle process(started.hProcess), thread(started.hThread);
  WaitForSingleObject(process.get(), INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.get(), &code);
  return code;
}

std::optional<std::wstring> RegistryText(HKEY root, const std::wstring& key, const std::wstring& name) {
  Key handle;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, handle.out()) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 0;
  const wchar_t* value = name.empty() ? nullptr : name.c_str();
  std::vector<BYTE> bytes;
  LSTATUS read = RegQueryValueExW(handle.get(), value, nullptr, &type, nullptr, &size);
  if (read == ERROR_SUCCESS) {
    bytes.resize(size);
    read = RegQueryValueExW(handle.get(), value, nullptr, &type, bytes.data(), &size);
  }
  // The raw bytes: text and its terminating NUL, nothing added by the reading.
  if (read != ERROR_SUCCESS || type != REG_SZ || size < sizeof(wchar_t) || size % sizeof(wchar_t) != 0)
    return std::nullopt;
  std::wstring text(size / sizeof(wchar_t), L'\0');
  std::copy(bytes.begin(), bytes.begin() + size, reinterpret_cast<BYTE*>(text.data()));
  if (text.back() != L'\0') return std::nullopt;
  text.pop_back();
  return text;
}

bool KeyExists(HKEY root, const std::wstring& key) {
  Key handle;
  return RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, handle.out()) == ERROR_SUCCESS;
}

}  // namespace fernstow::test
