#include "Installer.h"

#include <msi.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "Module.h"

namespace fernstow::test {

DWORD Msiexec(const std::wstring& action, const std::wstring& package) {
  return RunProgram(L"msiexec.exe " + action + L" \"" + package + L"\" /qn");
}

std::vector<std::wstring> InstalledProducts() {
  const std::wstring upgradeCode = L"{" FERNSTOW_UPGRADE_CODE L"}";
  std::vector<std::wstring> products;
  wchar_t product[39];
  for (DWORD i = 0; MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, i, product) == ERROR_SUCCESS; ++i)
    products.push_back(product);
  return products;
}

std::wstring ProductInfo(const std::wstring& product, const wchar_t* property) {
  wchar_t value[256] = L"";
  DWORD size = 256;
  return MsiGetProductInfoW(product.c_str(), property, value, &size) == ERROR_SUCCESS ? value : L"";
}

// Windows keeps the entry of a product installed for one user in that user's hive; Wine 8 keeps
// every product's in the machine's.
std::wstring AppsEntry(const std::wstring& product, const std::wstring& name) {
  const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    wchar_t value[512] = L"";
    DWORD size = sizeof value;
    if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                     value, &size) == ERROR_SUCCESS)
      return value;
  }
  return L"";
}

std::wstring UserProgramsFolder() {
  wchar_t* local = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)))
    throw std::runtime_error("no local application data folder");
  const std::wstring folder = std::wstring(local) + L"\\Programs";
  CoTaskMemFree(local);
  return folder;
}

std::wstring InstallFolder() { return UserProgramsFolder() + L"\\Fernstow"; }

std::wstring Listing(const std::wstring& folder) {
  std::error_code error;
  std::set<std::wstring> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    names.insert(entry.path().wstring() + (entry.is_directory() ? L"\\" : L""));
  std::wstring listing;
  for (const std::wstring& name : names) listing += name + L"\n";
  return listing;
}

std::string FileBytes(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::wstring FileVersion(const std::wstring& path) {
  std::vector<BYTE> info(GetFileVersionInfoSizeW(path.c_str(), nullptr));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  if (info.empty() || !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()) ||
      !VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size))
    return L"";
  return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionMS)) +
         L"." + std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
         std::to_wstring(LOWORD(fixed->dwFileVersionLS));
}

}  // namespace fernstow::test
