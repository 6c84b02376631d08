#include <windows.h>

#include <shlobj.h>

#include "../Environment.h"
#include "../SettingsLocation.h"
#include "WinString.h"

namespace platform {
namespace {

// Explorer always has APPDATA in its environment; the shell folder answers otherwise.
std::wstring RoamingAppData() {
  if (const auto env = EnvironmentValue("APPDATA")) return Wide(*env);
  wchar_t path[MAX_PATH] = L"";
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return L"";
  return path;
}

std::wstring WindowsFolder() {
  wchar_t path[MAX_PATH] = L"";
  const UINT n = GetWindowsDirectoryW(path, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(path, n) : L"";
}

}  // namespace

std::optional<std::string> HomeFolder() {
  if (const auto env = EnvironmentValue("USERPROFILE")) return env;
  wchar_t path[MAX_PATH] = L"";
  if (SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return std::nullopt;
  return Narrow(path);
}

// Explorer runs without elevation and can never write the Windows folder, so each user's settings
// live under the roaming application data; a machine-wide file in the Windows folder, placed
// there by an administrator, is read while the user has none of their own.
std::optional<SettingsFiles> LocateSettings(const std::string& fileName) {
  const std::wstring user = RoamingAppData();
  if (user.empty()) return std::nullopt;
  const std::wstring windows = WindowsFolder();
  return SettingsFiles{Narrow(user) + "\\Fernstow\\" + fileName,
                       windows.empty() ? "" : Narrow(windows) + "\\" + fileName};
}

}  // namespace platform
