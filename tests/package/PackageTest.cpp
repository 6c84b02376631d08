// The Windows Installer package as a user meets it, under Wine in a prefix made fresh for these
// tests: msiexec installs it for the user alone, the menu host finds the handler through the
// registry, a newer package replaces it, and removal takes everything it brought.
#include <windows.h>

#include <gtest/gtest.h>
#include <msi.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "Installer.h"
#include "Module.h"
#include "OwnSettings.h"
#include "Registered.h"
#include "platform/win32/WinString.h"
#include "support/ArchiveCheck.h"
#include "support/TempFolder.h"

namespace fernstow::test {
namespace {

using platform::Narrow;
using platform::Wide;

const std::wstring kPackage = WindowsPath(FERNSTOW_PACKAGE);
const std::wstring kNextPackage = WindowsPath(FERNSTOW_NEXT_PACKAGE);
const std::wstring kVersion = L"" FERNSTOW_VERSION, kNextVersion = L"" FERNSTOW_NEXT_VERSION;

std::wstring InstalledModule() { return InstallFolder() + L"\\Fernstow.dll"; }
std::wstring InstalledMenuHost() { return InstallFolder() + L"\\fernstow-menu.exe"; }

void Print(const char* title, const std::wstring& text) { std::printf("%s:\n%s", title, Narrow(text).c_str()); }

// Every value of the per-user registration, as the module itself would write it from where the
// package put it; none in the machine's classes.
void ExpectUserRegistration() {
  for (const Entry& e : Entries(InstalledModule()))
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, kUserClasses + e.key, e.name), e.data) << e.key << L" " << e.name;
  for (const std::wstring& key : RegisteredKeys())
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUserClasses + key)) << L"the machine's classes hold " << key;
}

// Wine 8 does not show the user's classes through HKEY_CLASSES_ROOT as Windows does. While the
// handler is not found there, the installed per-user keys are copied into the machine's classes
// for the life of the object, standing in for Windows' merged view.
class MergedClassesView {
 public:
  MergedClassesView() {
    if (KeyExists(HKEY_CLASSES_ROOT, kDirectoryHandler)) return;
    std::printf("Wine does not merge the user's classes into HKEY_CLASSES_ROOT: copied into the machine's\n");
    for (const std::wstring& key : RegisteredKeys()) {
      Key from, to;
      RegOpenKeyExW(HKEY_CURRENT_USER, (kUserClasses + key).c_str(), 0, KEY_READ, from.out());
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kUserClasses + key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      to.out(), nullptr);
      if (RegCopyTreeW(from.get(), nullptr, to.get()) == ERROR_SUCCESS) copied_.push_back(kUserClasses + key);
    }
  }
  ~MergedClassesView() {
    for (const std::wstring& key : copied_) RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
  }
  MergedClassesView(const MergedClassesView&) = delete;
  MergedClassesView& operator=(const MergedClassesView&) = delete;

 private:
  std::vector<std::wstring> copied_;
};

// What the menu host prints and its exit code, run with its arguments.
struct MenuHostRun {
  DWORD exitCode;
  std::wstring output;
};

MenuHostRun RunMenuHost(const std::wstring& arguments) {
  TempFolder folder;
  const std::wstring file = Wide(folder.Path("out.txt"));
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  Handle output(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr));
  const DWORD exitCode = RunProgram(L"\"" + InstalledMenuHost() + L"\" " + arguments, output.get());
  output.reset();
  std::wstring text = Wide(FileBytes(file));  // UTF-8, with Windows' line ends
  std::erase(text, L'\r');
  return {exitCode, text};
}

// Every test starts and ends on a user without Fernstow: every product of its upgrade code removed.
class Package : public testing::Test {
 protected:
  void SetUp() override {
    RemoveAll();
    ASSERT_TRUE(MakeUserClasses());
    classesBefore_ = Dump(HKEY_CURRENT_USER, L"Software\\Classes");
    programsBefore_ = Listing(UserProgramsFolder());
  }
  void TearDown() override { RemoveAll(); }
  static void RemoveAll() {
    for (const std::wstring& product : InstalledProducts()) Msiexec(L"/x", product);
  }

  std::wstring classesBefore_, programsBefore_;
};

TEST_F(Package, InstallsForTheUserAloneWhatTheModulesOwnRegistrationWrites) {
  ASSERT_EQ(Msiexec(L"/i", kPackage), 0u);
  EXPECT_EQ(FileBytes(InstalledModule()), FileBytes(ModuleFile()));
  EXPECT_EQ(FileBytes(InstalledMenuHost()), FileBytes(WindowsPath(FERNSTOW_MENU_HOST)));
  ExpectUserRegistration();
  const std::wstring installed = Dump(HKEY_CURRENT_USER, L"Software\\Classes");

  // The module's own registration removes exactly what the package wrote, and writes it again.
  ASSERT_EQ(Regsvr32(L"/u /n /i:user", InstalledModule()), 0u);
  EXPECT_EQ(Dump(HKEY_CURRENT_USER, L"Software\\Classes"), classesBefore_);
  ASSERT_EQ(Regsvr32(L"/n /i:user", InstalledModule()), 0u);
  EXPECT_EQ(Dump(HKEY_CURRENT_USER, L"Software\\Classes"), installed);

  const std::vector<std::wstring> products = InstalledProducts();
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(ProductInfo(products[0], INSTALLPROPERTY_INSTALLEDPRODUCTNAME), L"Fernstow");
  EXPECT_EQ(ProductInfo(products[0], INSTALLPROPERTY_VERSIONSTRING), kVersion);
  EXPECT_EQ(AppsEntry(products[0], L"DisplayName"), L"Fernstow");
  EXPECT_EQ(AppsEntry(products[0], L"DisplayVersion"), kVersion);
  EXPECT_EQ(AppsEntry(products[0], L"UninstallString"), L"MsiExec.exe /X" + products[0]);
}

TEST_F(Package, TheMenuHostFindsTheInstalledHandlerAndBacksAFolderUp) {
  ASSERT_EQ(Msiexec(L"/i", kPackage), 0u);
  const MergedClassesView merged;
  const OwnSettings settings;
  TempFolder work;
  work.Write("Alpha/src/main.cpp", "int main() {}\n");
  OwnSettings::SetBackupDir(work.MakeFolder("Backups"));
  const std::wstring name = L"Alpha_" + Wide(Today()) + L".zip";

  const MenuHostRun run = RunMenuHost(L"--pick 1 \"" + Wide(work.Path("Alpha")) + L"\"");
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_EQ(run.output,
            L"0\t프로젝트 백업 설정\n1\t현 폴더에 " + name + L" 백업하기 \n2\t백업폴더에 " + name + L" 백업하기 \n");
  const std::map<std::string, std::string> expected = {
      {"Alpha/", ""}, {"Alpha/src/", ""}, {"Alpha/src/main.cpp", "int main() {}\n"}};
  EXPECT_EQ(EntryData(ReadFile(work.Path(Narrow(name)))), expected);
}

TEST_F(Package, ReinstallingAndUpgradingLeaveOneProductWithTheNewerFiles) {
  ASSERT_EQ(Msiexec(L"/i", kPackage), 0u);
  ASSERT_EQ(Msiexec(L"/i", kPackage), 0u);
  EXPECT_EQ(InstalledProducts().size(), 1u);
  EXPECT_EQ(FileVersion(InstalledModule()), kVersion + L".0");

  ASSERT_EQ(Msiexec(L"/i", kNextPackage), 0u);
  const std::vector<std::wstring> products = InstalledProducts();
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(ProductInfo(products[0], INSTALLPROPERTY_VERSIONSTRING), kNextVersion);
  EXPECT_EQ(FileVersion(InstalledModule()), kNextVersion + L".0");
  EXPECT_EQ(FileBytes(InstalledModule()), FileBytes(WindowsPath(FERNSTOW_NEXT_MODULE)));
  ExpectUserRegistration();

  // The older package refuses to replace the newer.
  EXPECT_NE(Msiexec(L"/i", kPackage), 0u);
  EXPECT_EQ(InstalledProducts(), products);
  EXPECT_EQ(FileVersion(InstalledModule()), kNextVersion + L".0");

  // "Apps" removes the product by its code.
  ASSERT_EQ(Msiexec(L"/x", products[0]), 0u);
  EXPECT_EQ(Dump(HKEY_CURRENT_USER, L"Software\\Classes"), classesBefore_);
  EXPECT_EQ(Listing(UserProgramsFolder()), programsBefore_);
}

TEST_F(Package, RemovalLeavesNoFileFolderOrKeyBehind) {
  Print("HKCU\\Software\\Classes before", classesBefore_);
  Print("The user's programs folder before", programsBefore_);
  ASSERT_EQ(Msiexec(L"/i", kPackage), 0u);
  Print("HKCU\\Software\\Classes installed", Dump(HKEY_CURRENT_USER, L"Software\\Classes"));
  Print("The user's programs folder installed", Listing(UserProgramsFolder()));
  const std::wstring product = InstalledProducts().at(0);

  ASSERT_EQ(Msiexec(L"/x", kPackage), 0u);
  const std::wstring classesAfter = Dump(HKEY_CURRENT_USER, L"Software\\Classes");
  Print("HKCU\\Software\\Classes removed", classesAfter);
  Print("The user's programs folder removed", Listing(UserProgramsFolder()));
  EXPECT_EQ(classesAfter, classesBefore_);
  EXPECT_EQ(Listing(UserProgramsFolder()), programsBefore_);
  EXPECT_FALSE(std::filesystem::exists(InstallFolder()));
  EXPECT_TRUE(InstalledProducts().empty());
  EXPECT_EQ(AppsEntry(product, L"DisplayName"), L"");
}

}  // namespace
}  // namespace fernstow::test
