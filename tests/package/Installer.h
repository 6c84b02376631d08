#pragma once
// Windows Installer as a user meets it: msiexec on a package file or an installed product, what
// it says is installed, and where the package puts its files.
#include <windows.h>

#include <string>
#include <vector>

namespace fernstow::test {

// msiexec without questions (/qn) with the action (/i, /x) on a package file or a product code;
// its exit code.
DWORD Msiexec(const std::wstring& action, const std::wstring& package);

// The product codes of the installed products of Fernstow's upgrade code.
std::vector<std::wstring> InstalledProducts();
// A property of an installed product (INSTALLPROPERTY_...), "" when it has none.
std::wstring ProductInfo(const std::wstring& product, const wchar_t* property);
// A value of the product's entry in "Apps", read where the installer keeps it, "" when missing.
std::wstring AppsEntry(const std::wstring& product, const std::wstring& name);

// %LOCALAPPDATA%\Programs, and Fernstow's folder in it.
std::wstring UserProgramsFolder();
std::wstring InstallFolder();
// Every file and folder below `folder`, one a line, sorted; "" for a folder that does not exist.
std::wstring Listing(const std::wstring& folder);

std::string FileBytes(const std::wstring& path);
// The file version in a module's fixed file information, as Windows Installer compares it
// (MAJOR.MINOR.PATCH.BUILD).
std::wstring FileVersion(const std::wstring& path);

}  // namespace fernstow::test
