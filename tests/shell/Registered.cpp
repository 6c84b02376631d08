#include "Registered.h"

namespace fernstow::test {

std::vector<Entry> Entries(const std::wstring& server) {
  return {
      {L"CLSID\\" + kClsid, L"", L""},
      {L"CLSID\\" + kClsid + L"\\InprocServer32", L"", server},
      {kProgId, L"", L""},
      {kProgId + L"\\Clsid", L"", kClsid},
      {L"CLSID\\" + kClsid + L"\\ProgID", L"", kProgId},
      {kDirectoryHandler, L"", kClsid},
      {L"Folder\\ShellEx\\ContextMenuHandlers\\ZamFernly", L"", kClsid},
      {L"CLSID\\" + kClsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
  };
}

std::vector<std::wstring> RegisteredKeys() {
  return {L"CLSID\\" + kClsid, kProgId, kDirectoryHandler, L"Folder\\ShellEx\\ContextMenuHandlers\\ZamFernly"};
}

bool MakeUserClasses() {
  Key classes;
  return RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\Local Settings", 0, nullptr, 0, KEY_READ, nullptr,
                         classes.out(), nullptr) == ERROR_SUCCESS;
}

std::wstring Dump(HKEY root, const std::wstring& key) {
  Key handle;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, handle.out()) != ERROR_SUCCESS) return L"";
  std::wstring dump = key + L"\n";
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    if (RegEnumValueW(handle.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    dump += L"  " + std::wstring(name) + L"=" + RegistryText(handle.get(), L"", name).value_or(L"(not text)") + L"\n";
  }
  std::vector<std::wstring> subkeys;
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    if (RegEnumKeyExW(handle.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subkeys.push_back(name);
  }
  for (const std::wstring& subkey : subkeys) dump += Dump(root, key + L"\\" + subkey);
  return dump;
}

std::wstring LongPath(const std::wstring& path) {
  std::wstring full(MAX_PATH * 4, L'\0');
  full.resize(GetLongPathNameW(path.c_str(), full.data(), static_cast<DWORD>(full.size())));
  return full;
}

DWORD Regsvr32(const std::wstring& options, const std::wstring& module) {
  return RunProgram(L"regsvr32.exe /s " + options + L" \"" + module + L"\"");
}

}  // namespace fernstow::test
