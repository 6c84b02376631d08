// Registration as an installer meets it: regsvr32 writes and removes the module's entries, for
// the machine or for one user; the entries are read back as stored.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Module.h"
#include "Registered.h"
#include "support/TempFolder.h"

namespace fernstow::test {
namespace {

DWORD ValueCount(HKEY root, const std::wstring& key) {
  Key handle;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, handle.out()) != ERROR_SUCCESS) return 0;
  DWORD values = 0;
  RegQueryInfoKeyW(handle.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                   nullptr, nullptr);
  return values;
}

// Every test starts with the module registered nowhere.
class Registration : public testing::Test {
 protected:
  void SetUp() override {
    Regsvr32(L"/u");
    Regsvr32(L"/u /n /i:user");
  }
  void TearDown() override { SetUp(); }
};

TEST_F(Registration, WritesEveryEntryAsStored) {
  ASSERT_EQ(Regsvr32(L""), 0u);
  for (const Entry& e : Entries(LongPath(ModuleFile())))
    EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, e.key, e.name), e.data) << e.key << L" " << e.name;
  // Nothing but these values: each key holds its (default) value, InprocServer32 the threading model too.
  EXPECT_EQ(ValueCount(HKEY_CLASSES_ROOT, L"CLSID\\" + kClsid + L"\\InprocServer32"), 2u);
  for (const std::wstring& key :
       {L"CLSID\\" + kClsid, kProgId, kProgId + L"\\Clsid", L"CLSID\\" + kClsid + L"\\ProgID"})
    EXPECT_EQ(ValueCount(HKEY_CLASSES_ROOT, key), 1u) << key;
}

TEST_F(Registration, AModuleInAFolderWithASpaceIsRegisteredByItsShortPath) {
  TempFolder folder;
  const std::filesystem::path copy = FsPath(folder.MakeFolder("Fern stow tools")) / "Fernstow.dll";
  ASSERT_TRUE(CopyFileW(ModuleFile().c_str(), copy.c_str(), FALSE));
  ASSERT_EQ(Regsvr32(L"", copy.wstring()), 0u);
  const auto server = RegistryText(HKEY_CLASSES_ROOT, L"CLSID\\" + kClsid + L"\\InprocServer32");
  ASSERT_TRUE(server);
  EXPECT_EQ(server->find(L' '), std::wstring::npos) << *server;
  EXPECT_EQ(LongPath(*server), LongPath(copy.wstring()));
  EXPECT_EQ(Regsvr32(L"/u", copy.wstring()), 0u);
}

TEST_F(Registration, UnregisteringTwiceSucceedsAndLeavesNothing) {
  ASSERT_EQ(Regsvr32(L""), 0u);
  EXPECT_EQ(Regsvr32(L"/u"), 0u);
  EXPECT_EQ(Regsvr32(L"/u"), 0u);
  for (const std::wstring& key : RegisteredKeys()) EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << key;
}

TEST_F(Registration, APerUserInstallWritesOnlyTheUsersClassesAndItsUninstallRemovesThemAll) {
  ASSERT_TRUE(MakeUserClasses());
  const std::wstring before = Dump(HKEY_CURRENT_USER, L"Software\\Classes");
  ASSERT_EQ(Regsvr32(L"/n /i:user"), 0u);
  for (const Entry& e : Entries(LongPath(ModuleFile())))
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, kUserClasses + e.key, e.name), e.data) << e.key << L" " << e.name;
  for (const std::wstring& key : RegisteredKeys())
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUserClasses + key)) << L"the machine's classes hold " << key;

  ASSERT_EQ(Regsvr32(L"/u /n /i:user"), 0u);
  EXPECT_EQ(Dump(HKEY_CURRENT_USER, L"Software\\Classes"), before);
}

// A key that cannot be made stops registration there: the entries before it stay, none after.
// A non-volatile key cannot be made under a volatile one, which makes step 7 fail.
TEST_F(Registration, AFailingStepKeepsTheEntriesBeforeIt) {
  const std::wstring blocked = std::wstring(kUserClasses) + L"Folder";
  ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, blocked)) << "this test needs a user without a Folder class";
  // The volatile key goes with the test, whatever it meets.
  struct VolatileKey {
    Key key;
    const std::wstring& path;
    ~VolatileKey() {
      key.reset();
      RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
    }
  } volatileKey{Key{}, blocked};
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, blocked.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, volatileKey.key.out(), nullptr),
            ERROR_SUCCESS);
  const Library module(LoadLibraryW(ModuleFile().c_str()));
  ASSERT_TRUE(module);
  using Install = HRESULT(WINAPI*)(BOOL, LPCWSTR);
  const auto install = reinterpret_cast<Install>(reinterpret_cast<void*>(GetProcAddress(module.get(), "DllInstall")));

  EXPECT_EQ(install(TRUE, L"user"), E_FAIL);
  const std::vector<Entry> entries = Entries(LongPath(ModuleFile()));
  for (std::size_t step = 0; step < entries.size(); ++step) {
    const auto stored = RegistryText(HKEY_CURRENT_USER, kUserClasses + entries[step].key, entries[step].name);
    EXPECT_EQ(stored.has_value(), step < 6) << "step " << step + 1;
  }
  EXPECT_EQ(install(FALSE, L"user"), S_OK);
}

}  // namespace
}  // namespace fernstow::test
