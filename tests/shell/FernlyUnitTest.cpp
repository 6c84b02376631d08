// The context-menu handler through COM, as Explorer calls it: real shell data objects for real
// folders, the captions read back from the menu, the counts it returns.
#include "OwnSettings.h"
#include "ShellMenu.h"
#include "ShellThread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "platform/win32/WinString.h"
#include "settings/Settings.h"
#include "support/ArchiveCheck.h"
#include "support/TempFolder.h"

namespace fernstow::test {
namespace {

std::wstring Replaced(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::vector<std::wstring> Captions(const BuiltMenu& menu) {
  std::vector<std::wstring> captions;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    EXPECT_EQ(menu.items[i].id, kFirstId + i) << "item " << i;
    captions.push_back(menu.items[i].caption);
  }
  return captions;
}

// A data object made by hand: the file names of a drop (CF_HDROP) when given, else none at all, as
// a drag of selected text brings.
class HandMadeData : public IDataObject {
 public:
  HandMadeData() = default;
  explicit HandMadeData(std::vector<std::wstring> files) : files_(std::move(files)), hasFiles_(true) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives on the test's stack
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    std::wstring list;
    for (const std::wstring& file : files_) list += file + L'\0';
    list += L'\0';
    const SIZE_T size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(list.begin(), list.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(memory);
    *medium = STGMEDIUM{TYMED_HGLOBAL, {.hGlobal = memory}, nullptr};
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  STDMETHODIMP QueryGetData(FORMATETC* format) override {
    return hasFiles_ && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::vector<std::wstring> files_;
  bool hasFiles_ = false;
};

// Each test has a settings file of its own, and folders of projects to select from.
class Handler : public testing::Test, protected OwnSettings {
 protected:
  static void MakeProjects(const TempFolder& work) {
    work.Write("Alpha/main.cpp", "int main() {}\n");
    work.Write("Projects/Alpha/a.txt", "a");
    work.Write("Projects/Beta/b.txt", "b");
  }

  ApartmentThread apartment_;
};

// A path in `folder` with Windows separators.
std::string WinPath(const TempFolder& folder, const std::string& relative) {
  return Utf8(FsPath(folder.Path(relative)).make_preferred());
}

TEST_F(Handler, CaptionsNameTheArchives) {
  struct Case {
    const char* what;
    std::vector<std::string> selected;   // in the work folder, or a path of its own
    std::string backupDir;               // in the work folder, or "" for none
    std::vector<std::string> existing;   // files made first, {D} for today
    std::vector<std::wstring> captions;  // {D} for today
  } cases[] = {
      {"one folder", {"Alpha"}, "", {}, {L"프로젝트 백업 설정", L"현 폴더에 Alpha_{D}.zip 백업하기 "}},
      {"one folder and a backup folder",
       {"Alpha"},
       "Backups",
       {"Backups/keep.txt"},
       {L"프로젝트 백업 설정", L"현 폴더에 Alpha_{D}.zip 백업하기 ", L"백업폴더에 Alpha_{D}.zip 백업하기 "}},
      {"several folders",
       {"Projects/Alpha", "Projects/Beta"},
       "",
       {},
       {L"프로젝트 백업 설정", L"현 폴더에 Projects_{D}.zip 백업하기 "}},
      {"today's archive beside the folder, none in the backup folder",
       {"Alpha"},
       "Backups",
       {"Alpha_{D}.zip", "Backups/keep.txt"},
       {L"프로젝트 백업 설정", L"현 폴더에 Alpha_{D}-1.zip 백업하기 ", L"백업폴더에 Alpha_{D}.zip 백업하기 "}},
      {"a backup folder missing on disk",
       {"Alpha"},
       "Missing",
       {},
       {L"프로젝트 백업 설정", L"현 폴더에 Alpha_{D}.zip 백업하기 ", L"백업폴더에 Alpha_{D}.zip 백업하기 "}},
      {"a backup folder ending with a backslash",
       {"Alpha"},
       "Backups\\",
       {"Backups/Alpha_{D}.zip"},
       {L"프로젝트 백업 설정", L"현 폴더에 Alpha_{D}.zip 백업하기 ", L"백업폴더에 Alpha_{D}-1.zip 백업하기 "}},
      {"a drive root alone", {"C:\\"}, "", {}, {L"프로젝트 백업 설정"}},
      {"a file alone, as a .zip file that the shell shows as a folder", {"Alpha/main.cpp"}, "", {},
       {L"프로젝트 백업 설정"}},
  };
  const std::wstring today = platform::Wide(Today());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder work;
    MakeProjects(work);
    for (const std::string& file : c.existing) work.Write(platform::Narrow(Replaced(platform::Wide(file), L"{D}", today)));
    SetBackupDir(c.backupDir.empty() ? "" : WinPath(work, "") + "\\" + c.backupDir);
    std::vector<std::string> selected;
    for (const std::string& s : c.selected) selected.push_back(s.find(':') != std::string::npos ? s : WinPath(work, s));

    ShellMenu menu;
    ASSERT_EQ(menu.Select(selected), S_OK);
    const BuiltMenu built = menu.Build();
    std::vector<std::wstring> expected;
    for (const std::wstring& caption : c.captions) expected.push_back(Replaced(caption, L"{D}", today));
    EXPECT_EQ(Captions(built), expected);
    EXPECT_EQ(built.result, MAKE_HRESULT(SEVERITY_SUCCESS, 0, expected.size()));
  }
}

// Paths reach the handler at their full length: a deep folder is named for itself and backed up.
// Wine's shell cannot parse a path this long, so the drop list is made by hand, in the form
// Explorer hands it over.
TEST_F(Handler, APathOverMaxPathIsTakenWhole) {
  TempFolder work;
  std::string relative;
  for (int i = 0; i < 6; ++i) relative += "level" + std::to_string(i) + std::string(44, 'x') + "/";
  work.Write(relative + "Deep/file.txt", "deep");
  const std::string deep = WinPath(work, relative + "Deep");
  ASSERT_GT(deep.size(), 260u);
  SetBackupDir("");

  ShellMenu menu;
  HandMadeData drop({platform::Wide(deep)});
  ASSERT_EQ(menu.Initialize(&drop), S_OK);
  const std::wstring name = L"Deep_" + platform::Wide(Today()) + L".zip";
  EXPECT_EQ(Captions(menu.Build()), (std::vector<std::wstring>{L"프로젝트 백업 설정", L"현 폴더에 " + name + L" 백업하기 "}));
  EXPECT_EQ(menu.InvokeOffset(1), S_OK);
  menu.Release();
  LetWindowsFinish();
  const std::string archive = WinPath(work, relative + platform::Narrow(name));
  EXPECT_EQ(EntryData(ReadFile(archive)).at("Deep/file.txt"), "deep");
}

// A double-click asks for the default item alone: the handler has none and adds nothing.
TEST_F(Handler, TheDefaultItemAloneIsNone) {
  TempFolder work;
  MakeProjects(work);
  ShellMenu menu;
  ASSERT_EQ(menu.Select({WinPath(work, "Alpha")}), S_OK);
  const BuiltMenu built = menu.Build(CMF_DEFAULTONLY);
  EXPECT_EQ(built.result, MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0));
  EXPECT_TRUE(built.items.empty());
}

TEST_F(Handler, ASelectionWithoutFileNamesIsRefused) {
  ShellMenu menu;
  EXPECT_EQ(menu.Initialize(nullptr), E_INVALIDARG);
  HandMadeData text;
  EXPECT_EQ(menu.Initialize(&text), E_FAIL);
}

TEST_F(Handler, OnlyItsOwnOffsetsAreCommands) {
  TempFolder work;
  MakeProjects(work);
  SetBackupDir(WinPath(work, "Backups"));
  ShellMenu menu;
  ASSERT_EQ(menu.Select({WinPath(work, "Alpha")}), S_OK);
  ASSERT_EQ(menu.Build().items.size(), 3u);
  EXPECT_EQ(menu.Invoke("open"), E_FAIL);
  EXPECT_EQ(menu.InvokeOffset(3), E_FAIL);
  EXPECT_TRUE(ThreadWindows(GetCurrentThreadId(), L"FernstowProgress").empty()) << "a refused command opens no window";
  menu.Release();
  EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
}

// No help texts and no verbs: a request for either gets an empty string, never the buffer's old bytes.
TEST_F(Handler, CommandStringsAreEmpty) {
  ShellMenu menu;
  for (const UINT kind : {GCS_VERBA, GCS_HELPTEXTA, GCS_VERBW, GCS_HELPTEXTW}) {
    wchar_t buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), L'x');
    EXPECT_EQ(menu.Handler()->GetCommandString(1, kind, nullptr, reinterpret_cast<CHAR*>(buffer), 32), S_OK);
    if (kind & GCS_UNICODE) EXPECT_EQ(buffer[0], L'\0') << kind;
    else EXPECT_EQ(reinterpret_cast<CHAR*>(buffer)[0], '\0') << kind;
  }
  EXPECT_EQ(menu.Handler()->GetCommandString(1, GCS_VALIDATEA, nullptr, nullptr, 0), S_OK);
}

// Explorer opens menus on several threads at once; each handler reads the settings for itself. A
// smoke test: it shows the common case works, not that no interleaving can go wrong.
TEST_F(Handler, MenusOnSeveralThreadsAtOnce) {
  TempFolder work;
  MakeProjects(work);
  SetBackupDir(WinPath(work, "Backups"));
  const std::wstring expected = L"백업폴더에 Alpha_" + platform::Wide(Today()) + L".zip 백업하기 ";
  std::vector<std::thread> threads;
  std::vector<int> right(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      ApartmentThread apartment;
      for (int i = 0; i < 10; ++i) {
        ShellMenu menu;
        const bool selected = menu.Select({WinPath(work, "Alpha")}) == S_OK;
        const BuiltMenu built = menu.Build();
        right[t] += selected && built.items.size() == 3 && built.items[2].caption == expected;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(right, (std::vector<int>{10, 10, 10, 10}));
}

}  // namespace
}  // namespace fernstow::test
