// What the module file tells Windows about itself: its version, its type library, its manifest.
#include <windows.h>

#include <gtest/gtest.h>
#include <oleauto.h>

#include <vector>

#include "Module.h"

namespace fernstow::test {
namespace {

std::wstring VersionText(const std::vector<BYTE>& info, const wchar_t* name) {
  wchar_t* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) return L"(none)";
  return value;
}

TEST(ModuleResources, VersionTellsWhatTheFileIs) {
  std::vector<BYTE> info(GetFileVersionInfoSizeW(ModuleFile().c_str(), nullptr));
  ASSERT_FALSE(info.empty());
  ASSERT_TRUE(GetFileVersionInfoW(ModuleFile().c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
  const std::string version = FERNSTOW_VERSION;
  EXPECT_EQ(VersionText(info, L"FileVersion"), std::wstring(version.begin(), version.end()));
  EXPECT_EQ(VersionText(info, L"ProductVersion"), std::wstring(version.begin(), version.end()));
  EXPECT_EQ(VersionText(info, L"ProductName"), L"Fernstow");
  EXPECT_EQ(VersionText(info, L"OriginalFilename"), L"Fernstow.dll");
  EXPECT_NE(VersionText(info, L"FileDescription"), L"(none)");
}

TEST(ModuleResources, TypeLibraryNamesTheLibraryAndHoldsNoTypes) {
  ITypeLib* library = nullptr;
  ASSERT_EQ(LoadTypeLibEx(ModuleFile().c_str(), REGKIND_NONE, &library), S_OK);
  ComPtr<ITypeLib> held(library);
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  EXPECT_EQ(attributes->lcid, 0x409u);
  library->ReleaseTLibAttr(attributes);
  platform::Owned<BSTR, &SysFreeString> name, help;
  ASSERT_EQ(library->GetDocumentation(-1, name.out(), help.out(), nullptr, nullptr), S_OK);
  EXPECT_STREQ(name.get(), L"Fernstow");
  EXPECT_STREQ(help.get(), L"Fernstow Library");
  EXPECT_EQ(library->GetTypeInfoCount(), 0u);
}

TEST(ModuleResources, ManifestAsksForTheThemedCommonControls) {
  const Library module(LoadLibraryExW(ModuleFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_TRUE(module);
  const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24));
  ASSERT_TRUE(found);
  const auto* text = static_cast<const char*>(LockResource(LoadResource(module.get(), found)));
  const std::string manifest(text, SizeofResource(module.get(), found));
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
}

}  // namespace
}  // namespace fernstow::test
