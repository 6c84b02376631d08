// The settings dialog as the user meets it: opened from the context menu's first item on a shell
// thread, and driven by its controls from the test's thread while InvokeCommand waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "OwnSettings.h"
#include "ShellMenu.h"
#include "lang/Korean.h"
#include "platform/SealedPassword.h"
#include "platform/win32/WinString.h"
#include "settings/Settings.h"
#include "support/TempFolder.h"
#include "support/Unreadable.h"
#include "support/win32/FolderBrowser.h"
#include "support/win32/WindowDriving.h"
#include "support/win32/WindowThread.h"
#include "ui/FormAbout.h"
#include "ui/FormHelp.h"
#include "ui/FormSetup.h"

namespace fernstow::test {
namespace {

using ui::TFormSetup;

enum Text { kExt, kDir, kBackupDir, kPassword };

// The flags of the Options page, in their order there.
constexpr const char* kOptionFlags[] = {"Verify", "GitIgnore"};

// The flags whose check boxes head the groups, in the groups' order.
const std::vector<std::string> kGroupHeads = {"CBuilder", "VC", "Delphi", "User"};

bool IsGroupHead(const std::string& key) { return std::ranges::count(kGroupHeads, key) > 0; }

int FlagIndex(const std::string& key) {
  const auto found = std::find_if(kFlagKeys.begin(), kFlagKeys.end(), [&](const FlagKey& k) { return k.name == key; });
  return static_cast<int>(found - kFlagKeys.begin());
}

class SettingsDialog : public testing::Test, protected OwnSettings {
 protected:
  SettingsDialog() { work_.Write("Alpha/a.txt", "a"); }

  // Opens the dialog by the menu's first item, as Explorer invokes it from its window.
  void Open() {
    shell_ = std::make_unique<WindowThread>([this] {
      explorer_ = CreateWindowExW(0, L"STATIC", L"Explorer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
      ShellMenu menu;
      menu.Select({Alpha()});
      menu.Build();
      invoked_ = menu.InvokeOffset(0, explorer_);
      explorerEnabledAfter_ = IsWindowEnabled(explorer_);
      DestroyWindow(explorer_);
    });
    dialog_ = WaitForWindow(shell_->Id(), TFormSetup::kClassName);
    ASSERT_TRUE(dialog_) << "the dialog never showed";
  }
  // Waits for the dialog to close and the handler to return.
  void WaitClosed() {
    shell_->Join();
    EXPECT_EQ(invoked_, S_OK);
  }
  std::string Alpha() const { return Utf8(FsPath(work_.Path("Alpha")).make_preferred()); }

  HWND Control(int id) const { return Descendant(dialog_, id); }
  HWND Flag(const std::string& key) const { return Control(TFormSetup::kFirstFlag + FlagIndex(key)); }
  HWND Edit(Text text) const { return Control(TFormSetup::kFirstText + text); }
  HWND Group(int group) const { return Control(TFormSetup::kFirstGroup + group); }
  static bool Checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // A measure of the design, at 96 pixels per inch, at the screen's DPI.
  static int ScreenScaled(int pixels) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(pixels, dpi, 96);
  }
  void ShowOptionsPage() const {
    PostMessageW(Control(TFormSetup::kTabs), WM_KEYDOWN, VK_RIGHT, 0);  // the tabs have the focus
  }

  // Clicks a check box as the mouse does and waits for it to change.
  void Toggle(HWND box) {
    const bool before = Checked(box);
    PostMessageW(box, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Checked(box) != before; }));
  }
  void Press(int button) { PostMessageW(Control(button), BM_CLICK, 0, 0); }
  void Apply() {
    Press(TFormSetup::kApply);
    WaitClosed();
  }
  static void Type(HWND edit, const std::wstring& typed) {
    for (wchar_t c : typed) SendMessageW(edit, WM_CHAR, c, 0);
  }
  static void SelectAll(HWND edit) { SendMessageW(edit, EM_SETSEL, 0, -1); }

  static TCfg Saved() { return ReadSettings(IniFile::Load(File())); }
  static void Save(const TCfg& cfg) {
    Cfg = cfg;
    SaveSettings();
  }

  TempFolder work_;
  std::unique_ptr<WindowThread> shell_;
  std::atomic<HRESULT> invoked_ = E_PENDING;
  std::atomic<HWND> explorer_ = nullptr;
  std::atomic<bool> explorerEnabledAfter_ = false;
  HWND dialog_ = nullptr;
};

TEST_F(SettingsDialog, WithoutAFileShowsTheDefaultsAndApplyWritesWhatTheEngineWrites) {
  Open();
  EXPECT_FALSE(IsWindowEnabled(explorer_)) << "the dialog is modal over Explorer's window";
  const TCfg defaults = DefaultCfg();
  for (const FlagKey& key : kFlagKeys) EXPECT_EQ(Checked(Flag(key.name)), defaults.*key.field) << key.name;
  EXPECT_TRUE(Checked(Flag("UserTmp")));
  for (int group = 0; group < 4; ++group) EXPECT_TRUE(IsWindowVisible(Group(group))) << "group " << group;
  for (const char* hidden : {"CBuilder5", "VC4", "VC5", "Delphi3"})
    EXPECT_FALSE(IsWindowVisible(Flag(hidden))) << hidden;
  Apply();
  EXPECT_TRUE(explorerEnabledAfter_);
  const std::string written = ReadFile(File());
  std::filesystem::remove(FsPath(File()));
  Save(DefaultCfg());
  EXPECT_EQ(written, ReadFile(File()));
}

// Every visible check box toggled is saved, and shown so at the next opening; the hidden ones
// keep the values the file gave them; an unchecked group hides its box and its box keeps its states.
TEST_F(SettingsDialog, ToggledCheckBoxesAreSavedAndShownAgain) {
  TCfg start = DefaultCfg();
  start.CBuilder5 = start.VC4 = start.VC5 = start.Delphi3 = true;
  Save(start);
  Open();
  TCfg expected = start;
  for (const FlagKey& key : kFlagKeys) {
    const HWND box = Flag(key.name);
    if (!IsWindowVisible(box) || IsGroupHead(key.name)) continue;
    Toggle(box);
    expected.*key.field = !(start.*key.field);
  }
  // The groups last: each box goes, its check boxes keep what they hold.
  for (std::size_t group = 0; group < kGroupHeads.size(); ++group) {
    Toggle(Flag(kGroupHeads[group]));
    EXPECT_FALSE(IsWindowVisible(Group(static_cast<int>(group)))) << kGroupHeads[group];
    EXPECT_TRUE(IsWindowVisible(Flag(kGroupHeads[group])));
  }
  EXPECT_EQ(Checked(Flag("VC1")), expected.VC1);
  expected.CBuilder = expected.VC = expected.Delphi = expected.User = false;
  Apply();
  const TCfg saved = Saved();
  for (const FlagKey& key : kFlagKeys) EXPECT_EQ(saved.*key.field, expected.*key.field) << key.name;

  Open();
  for (const FlagKey& key : kFlagKeys) EXPECT_EQ(Checked(Flag(key.name)), expected.*key.field) << key.name;
  for (int group = 0; group < 4; ++group) EXPECT_FALSE(IsWindowVisible(Group(group))) << "group " << group;
  Toggle(Flag("VC"));
  EXPECT_TRUE(IsWindowVisible(Group(1)));
  EXPECT_EQ(Checked(Flag("VC6")), expected.VC6);
  Press(IDCANCEL);
  WaitClosed();
}

TEST_F(SettingsDialog, TextsAreSavedWithoutTheBlanksAroundThem) {
  Open();
  SelectAll(Edit(kExt));
  Type(Edit(kExt), L"  bak  temp ");
  SelectAll(Edit(kDir));
  Type(Edit(kDir), L" Debug 릴리스  ");
  Apply();
  EXPECT_EQ(Saved().Ext, "bak  temp");
  EXPECT_EQ(Saved().Dir, "Debug 릴리스");
}

// The backup folder cannot be typed into; "폴더 Clear" empties it, and the menu loses its item.
TEST_F(SettingsDialog, ClearingTheBackupFolderTakesItsItemFromTheMenu) {
  TCfg start = DefaultCfg();
  start.BackupDir = Utf8(FsPath(work_.Path("Backups")).make_preferred());
  Save(start);
  Open();
  EXPECT_EQ(platform::Narrow(WindowText(Edit(kBackupDir))), start.BackupDir);
  Type(Edit(kBackupDir), L"x");
  EXPECT_EQ(platform::Narrow(WindowText(Edit(kBackupDir))), start.BackupDir);
  Press(TFormSetup::kClearFolder);
  ASSERT_TRUE(WaitFor([&] { return WindowText(Edit(kBackupDir)).empty(); }));
  Apply();
  EXPECT_EQ(Saved().BackupDir, "");

  ApartmentThread apartment;
  ShellMenu menu;
  ASSERT_EQ(menu.Select({Alpha()}), S_OK);
  EXPECT_EQ(menu.Build().items.size(), 2u);
}

// "폴더 선택" puts the folder picked in the browser into the box; a cancelled choice leaves it.
TEST_F(SettingsDialog, TheFolderButtonPutsThePickedFolderInAndACancelLeavesIt) {
  TCfg start = DefaultCfg();
  start.BackupDir = "D:\\Old backups";
  Save(start);
  Open();
  const ShellNames names;
  const auto browse = [&](int button, const TreePath& folder) {
    Press(TFormSetup::kChooseFolder);
    const HWND browser = WaitForWindow(shell_->Id(), L"#32770");
    ASSERT_TRUE(browser);
    EXPECT_FALSE(IsWindowEnabled(dialog_)) << "the browser is modal over the dialog";
    ASSERT_TRUE(SelectInBrowser(browser, folder));
    PostMessageW(browser, WM_COMMAND, button, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(browser) && IsWindowEnabled(dialog_); }));
  };
  browse(IDCANCEL, names.To("C:\\"));
  EXPECT_EQ(platform::Narrow(WindowText(Edit(kBackupDir))), start.BackupDir);
  browse(IDOK, names.To("C:\\"));
  EXPECT_EQ(WindowText(Edit(kBackupDir)), L"C:\\");
  Apply();
  EXPECT_EQ(Saved().BackupDir, "C:\\");
}

// Each check box of the Options page shows its flag as the file has it and sets it, and nothing
// else; they stand on that page, beside the backup folder's group, and are seen once the page is.
TEST_F(SettingsDialog, TheOptionsPageCheckBoxesReadAndWriteTheirFlags) {
  for (const char* key : kOptionFlags) {
    SCOPED_TRACE(key);
    bool TCfg::*const field = kFlagKeys[FlagIndex(key)].field;
    TCfg start = DefaultCfg();
    start.*field = false;
    Save(start);
    for (const bool expected : {true, false}) {
      Open();
      const HWND box = Flag(key);
      ASSERT_TRUE(box);
      EXPECT_EQ(Checked(box), !expected);
      EXPECT_FALSE(IsWindowVisible(box)) << "not on the first page";
      ShowOptionsPage();
      ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(box); }));
      EXPECT_EQ(GetParent(box), GetParent(GetParent(Edit(kBackupDir))));
      Toggle(box);
      Apply();
      TCfg saved = Saved();
      EXPECT_EQ(saved.*field, expected);
      saved.*field = start.*field;
      for (const FlagKey& each : kFlagKeys) EXPECT_EQ(saved.*each.field, start.*each.field) << each.name;
    }
  }
}

// The Keep box on the Options page shows the count, takes digits alone, comes after the check
// boxes in the keyboard's order, and Apply saves what it holds, every other key as it was.
TEST_F(SettingsDialog, TheKeepBoxReadsAndWritesTheCount) {
  TCfg start = DefaultCfg();
  start.Keep = 3;
  Save(start);
  for (const auto& [typed, expected] : {std::pair{L"12", 12}, std::pair{L"", 0}, std::pair{L"x5", 5}}) {
    Open();
    const HWND keep = Control(TFormSetup::kKeep);
    ASSERT_TRUE(keep);
    EXPECT_EQ(WindowText(keep), std::to_wstring(start.Keep));
    ShowOptionsPage();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(keep); }));
    EXPECT_EQ(GetNextDlgTabItem(dialog_, Flag(kOptionFlags[std::size(kOptionFlags) - 1]), FALSE), keep);
    EXPECT_TRUE(GetWindowLongW(keep, GWL_STYLE) & ES_NUMBER);
    SelectAll(keep);
    SendMessageW(keep, WM_CLEAR, 0, 0);
    Type(keep, typed);
    Apply();
    TCfg saved = Saved();
    EXPECT_EQ(saved.Keep, expected);
    saved.Keep = start.Keep;
    for (const FlagKey& each : kFlagKeys) EXPECT_EQ(saved.*each.field, start.*each.field) << each.name;
    for (const TextKey& each : kTextKeys) EXPECT_EQ(saved.*each.field, start.*each.field) << each.name;
    start = Saved();
  }
}

// The Options page at the screen's DPI: its controls apart from one another and within the page,
// every caption whole in its control, and the check boxes one after another in the keyboard's order.
TEST_F(SettingsDialog, TheOptionsPageShowsEveryCaptionWholeAndApart) {
  Open();
  ShowOptionsPage();
  const HWND page = GetParent(Flag(kOptionFlags[0]));
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(page); }));
  RECT pageRect;
  GetWindowRect(page, &pageRect);
  std::vector<HWND> shown;
  for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) shown.push_back(child);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::string name = platform::Narrow(WindowText(shown[i]));
    RECT at, within;
    GetWindowRect(shown[i], &at);
    IntersectRect(&within, &at, &pageRect);
    EXPECT_TRUE(EqualRect(&within, &at)) << name << " lies within the page";
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      RECT other, both;
      GetWindowRect(shown[j], &other);
      EXPECT_FALSE(IntersectRect(&both, &at, &other)) << name << " and " << platform::Narrow(WindowText(shown[j]));
    }
    const std::wstring caption = WindowText(shown[i]);
    if (caption.empty()) continue;
    const HDC dc = GetDC(shown[i]);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(shown[i], WM_GETFONT, 0, 0)));
    SIZE text{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    SelectObject(dc, old);
    ReleaseDC(shown[i], dc);
    const bool checkBox =
        ClassOf(shown[i]) == L"Button" && (GetWindowLongW(shown[i], GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX;
    EXPECT_LE(text.cx + (checkBox ? ScreenScaled(18) : 0), at.right - at.left) << name << " shown whole";
    EXPECT_LE(text.cy, at.bottom - at.top) << name << " shown whole";
  }
  for (std::size_t i = 0; i + 1 < std::size(kOptionFlags); ++i)
    EXPECT_EQ(GetNextDlgTabItem(dialog_, Flag(kOptionFlags[i]), FALSE), Flag(kOptionFlags[i + 1]))
        << "the keyboard goes from " << kOptionFlags[i] << " to " << kOptionFlags[i + 1];
  Press(IDCANCEL);
  WaitClosed();
}

// "프로그램 정보" and "도움말" open their windows over the dialog, which waits for them.
TEST_F(SettingsDialog, TheInformationAndHelpButtonsOpenTheirWindowsOverTheDialog) {
  Open();
  const struct {
    int button;
    const wchar_t* window;
  } buttons[] = {{TFormSetup::kAbout, ui::TFormAbout::kClassName}, {TFormSetup::kHelp, ui::TFormHelp::kClassName}};
  for (const auto& b : buttons) {
    Press(b.button);
    const HWND opened = WaitForWindow(shell_->Id(), b.window);
    ASSERT_TRUE(opened) << platform::Narrow(b.window);
    EXPECT_EQ(GetWindow(opened, GW_OWNER), dialog_);
    EXPECT_FALSE(IsWindowEnabled(dialog_));
    PostMessageW(Descendant(opened, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(opened) && IsWindowEnabled(dialog_); }));
  }
  Press(IDCANCEL);
  WaitClosed();
}

// Cancel, Escape and the frame's close box leave the file as it was, byte for byte.
TEST_F(SettingsDialog, ClosingWithoutApplyWritesNothing) {
  const std::string file = "; the user's own file\r\n[cfg]\r\nVC=0\r\nExt= bak \r\n";
  const struct {
    const char* how;
    void (*close)(HWND dialog, HWND focus);
  } ways[] = {
      {"cancel", [](HWND dialog, HWND) { PostMessageW(Descendant(dialog, IDCANCEL), BM_CLICK, 0, 0); }},
      {"escape", [](HWND, HWND focus) { PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"close box", [](HWND dialog, HWND) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& way : ways) {
    OwnSettings::SetBackupDir("");
    std::ofstream(FsPath(File()), std::ios::binary) << file;
    Open();
    Toggle(Flag("VC"));
    Type(Edit(kExt), L"obj");
    way.close(dialog_, Edit(kExt));
    WaitClosed();
    EXPECT_EQ(ReadFile(File()), file) << way.how;
  }
}

// Typing, the input method and pasting stop at 100 bytes of the ANSI code page, two for a Korean
// syllable, in both word lists; a longer value from the file is shown and saved whole.
TEST_F(SettingsDialog, TypingStopsAtTheLimitAndALongerValueFromTheFileStaysWhole) {
  TCfg start = DefaultCfg();
  start.Ext = std::string(300, 'e');
  start.Dir = std::string(300, 'd');
  for (const Text typed : {kExt, kDir}) {
    SCOPED_TRACE(typed == kExt ? "Ext" : "Dir");
    Save(start);
    Open();
    const HWND edit = Edit(typed);
    EXPECT_EQ(WindowText(edit), std::wstring(300, typed == kExt ? L'e' : L'd'));
    SendMessageW(edit, EM_SETSEL, 300, 300);
    Type(edit, L"x");
    EXPECT_EQ(WindowText(edit).size(), 300u) << "a long value takes no more";

    SelectAll(edit);
    Type(edit, std::wstring(60, L'가'));
    EXPECT_EQ(WindowText(edit), std::wstring(50, L'가'));
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // As the Korean input method gives a syllable; the system may pass it on as a posted WM_CHAR,
    // so a selection of the whole text, posted after them, tells when they are all through.
    for (int i = 0; i < 60; ++i) SendMessageW(edit, WM_IME_CHAR, L'나', 0);
    PostMessageW(edit, EM_SETSEL, 0, -1);
    ASSERT_TRUE(WaitFor([&] {
      DWORD start = 1, end = 0;
      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      return start == 0 && end > 0 && end == WindowText(edit).size();
    }));
    EXPECT_EQ(WindowText(edit), std::wstring(50, L'나'));
    SelectAll(edit);
    Type(edit, std::wstring(99, L'a') + L"가b");
    EXPECT_EQ(WindowText(edit), std::wstring(99, L'a') + L"b");

    SelectAll(edit);
    SetClipboard(L"\r\nthe second line");  // a first line that is empty replaces the selection
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(edit), L"");
    Type(edit, std::wstring(92, L'a'));
    SetClipboard(L"한글 파일\r\nsecond line");
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(edit), std::wstring(92, L'a') + L"한글 파");
    Apply();
    const TCfg saved = Saved();
    EXPECT_EQ(platform::Wide(typed == kExt ? saved.Ext : saved.Dir), std::wstring(92, L'a') + L"한글 파");
    EXPECT_EQ(typed == kExt ? saved.Dir : saved.Ext, typed == kExt ? start.Dir : start.Ext) << "the other kept whole";
  }
}

// The dialog as designed, at the screen's DPI: its client area, its captions, the button row, the
// read-only backup folder, and each group's check box on the page above its box.
TEST_F(SettingsDialog, LaidOutAsDesigned) {
  Open();
  RECT client;
  GetClientRect(dialog_, &client);
  EXPECT_EQ(client.right, ScreenScaled(713));
  EXPECT_EQ(client.bottom, ScreenScaled(548));
  EXPECT_EQ(platform::Narrow(WindowText(dialog_)), ko::kSetupCaption);
  const struct {
    int id, x;
    const char* caption;
  } buttons[] = {{TFormSetup::kAbout, 16, "프로그램 정보"},
                 {TFormSetup::kHelp, 136, "도움말"},
                 {TFormSetup::kApply, 472, "적용"},
                 {IDCANCEL, 592, "취소"}};
  for (const auto& b : buttons) {
    RECT at;
    GetWindowRect(Control(b.id), &at);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&at), 2);
    EXPECT_EQ(at.left, ScreenScaled(b.x)) << b.caption;
    EXPECT_EQ(at.top, ScreenScaled(512)) << b.caption;
    EXPECT_EQ(at.right, ScreenScaled(b.x + 105)) << b.caption;
    EXPECT_EQ(at.bottom, ScreenScaled(512 + 25)) << b.caption;
    EXPECT_EQ(platform::Narrow(WindowText(Control(b.id))), b.caption);
  }
  for (std::size_t i = 0; i < kFlagKeys.size(); ++i)
    EXPECT_EQ(platform::Narrow(WindowText(Flag(kFlagKeys[i].name))), ko::kFlagCaptions[i]) << kFlagKeys[i].name;
  EXPECT_TRUE(GetWindowLongW(Edit(kBackupDir), GWL_STYLE) & ES_READONLY);
  for (std::size_t group = 0; group < kGroupHeads.size(); ++group) {
    const HWND head = Flag(kGroupHeads[group]), box = Group(static_cast<int>(group));
    EXPECT_EQ(GetParent(head), GetParent(box)) << kGroupHeads[group] << " stands beside its box, not in it";
  }
  Press(IDCANCEL);
  WaitClosed();
}

// Every form the password's bytes could take in a text file: UTF-8 and UTF-16LE, each as it is, in
// hexadecimal of either case, and in base64.
std::vector<std::string> FormsOf(const std::string& utf8) {
  const std::wstring wide = platform::Wide(utf8);
  const std::string utf16(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
  std::vector<std::string> forms;
  for (const std::string& bytes : {utf8, utf16}) {
    forms.push_back(bytes);
    std::string lower, upper, base64;
    for (unsigned char c : bytes) {
      lower += "0123456789abcdef"[c >> 4], lower += "0123456789abcdef"[c & 15];
      upper += "0123456789ABCDEF"[c >> 4], upper += "0123456789ABCDEF"[c & 15];
    }
    constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {  // whole groups: a prefix of any encoding
      const unsigned group = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                             static_cast<unsigned char>(bytes[i + 2]);
      for (int shift = 18; shift >= 0; shift -= 6) base64 += kBase64[(group >> shift) & 63];
    }
    forms.insert(forms.end(), {lower, upper, base64});
  }
  return forms;
}

// The control that has the keyboard on the dialog's thread.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// The password typed twice and encryption turned on are saved sealed for the user, never as the
// password's bytes; the old Password key keeps what it held; the dialog opens again with
// encryption on and says that a password is stored, which empty boxes keep.
TEST_F(SettingsDialog, ThePasswordIsStoredSealedAndEncryptionStaysOn) {
  const std::string password = "비밀 pass 123";
  TCfg start = DefaultCfg();
  start.Password = "the old key's text";
  Save(start);
  Open();
  ShowOptionsPage();
  const HWND encrypt = Flag("Encrypt"), box = Control(TFormSetup::kPassword), confirm = Control(TFormSetup::kConfirm);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(encrypt); }));
  EXPECT_FALSE(Checked(encrypt));
  for (HWND each : {box, confirm}) {
    EXPECT_TRUE(IsWindowVisible(each));
    EXPECT_TRUE(GetWindowLongW(each, GWL_STYLE) & ES_PASSWORD) << "the password is masked";
  }
  EXPECT_FALSE(IsWindowVisible(Control(TFormSetup::kPasswordStored)));
  Type(box, platform::Wide(password));
  Type(confirm, platform::Wide(password));
  Toggle(encrypt);
  Apply();
  const std::string file = ReadFile(File());
  for (const std::string& form : FormsOf(password)) EXPECT_EQ(file.find(form), std::string::npos) << form;
  const TCfg saved = Saved();
  EXPECT_TRUE(saved.Encrypt);
  EXPECT_EQ(saved.Password, start.Password);
  ASSERT_FALSE(saved.ProtectedPassword.empty());
  EXPECT_EQ(platform::UnsealPassword(saved.ProtectedPassword).Bytes(), password) << "sealed for this user";

  Open();
  ShowOptionsPage();
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(Flag("Encrypt")); }));
  EXPECT_TRUE(Checked(Flag("Encrypt")));
  EXPECT_TRUE(IsWindowVisible(Control(TFormSetup::kPasswordStored)));
  EXPECT_EQ(WindowText(Control(TFormSetup::kPassword)), L"");
  Apply();
  EXPECT_EQ(Saved().ProtectedPassword, saved.ProtectedPassword) << "empty boxes keep the stored password";
  EXPECT_TRUE(Saved().Encrypt);
}

// Encryption without a password, or two entries that differ, keep the dialog open with a box that
// says why, the keyboard at the box to fix; nothing is written.
TEST_F(SettingsDialog, EncryptionWithoutAPasswordOrWithTwoDifferentOnesKeepsTheDialog) {
  Save(DefaultCfg());
  const std::string before = ReadFile(File());
  Open();
  ShowOptionsPage();
  const HWND encrypt = Flag("Encrypt"), box = Control(TFormSetup::kPassword), confirm = Control(TFormSetup::kConfirm);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(encrypt); }));
  Toggle(encrypt);
  const struct {
    std::wstring first, second;
    const char* said;
    HWND fix;
  } cases[] = {{L"", L"", ko::kPasswordMissing, box},
               {L"one", L"two", ko::kPasswordsDiffer, confirm},
               {L"", L"only the second", ko::kPasswordMissing, box}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Narrow(c.first + L"/" + c.second));
    SetWindowTextW(box, c.first.c_str());
    SetWindowTextW(confirm, c.second.c_str());
    Press(TFormSetup::kApply);
    const HWND shown = WaitForWindow(shell_->Id(), L"#32770");
    ASSERT_TRUE(shown);
    EXPECT_EQ(BoxText(shown).find(platform::Wide(c.said)), 0u) << platform::Narrow(BoxText(shown));
    ClickOk(shown);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(shown); }));
    EXPECT_TRUE(IsWindowVisible(dialog_));
    EXPECT_TRUE(WaitFor([&] { return FocusOf(dialog_) == c.fix; })) << "the keyboard is at the box to fix";
  }
  Press(IDCANCEL);
  WaitClosed();
  EXPECT_EQ(ReadFile(File()), before);
}

// A settings file that cannot be read is told about, and the dialog stays closed: Apply would
// replace the user's settings with what could be shown, the defaults.
TEST_F(SettingsDialog, AnUnreadableFileIsToldAndNotReplaced) {
  const std::string unreadable("[cfg]\r\nExt=bak\r\n\0\x01 bytes that are no text", 35);
  std::filesystem::create_directories(FsPath(File()).parent_path());
  std::ofstream(FsPath(File()), std::ios::binary) << unreadable;
  shell_ = std::make_unique<WindowThread>([this] {
    ShellMenu menu;
    menu.Select({Alpha()});
    menu.Build();  // tells it once
    invoked_ = menu.InvokeOffset(0);
  });
  for (const char* when : {"building the menu", "opening the dialog"}) {
    const HWND box = WaitForWindow(shell_->Id(), L"#32770");
    ASSERT_TRUE(box) << when;
    EXPECT_EQ(BoxText(box).find(platform::Wide(ko::kCannotReadSettings)), 0u) << when;
    ClickOk(box);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  }
  WaitClosed();
  EXPECT_TRUE(ThreadWindows(shell_->Id(), TFormSetup::kClassName).empty());
  EXPECT_EQ(ReadFile(File()), unreadable);
}

// A save that fails shows why, and the dialog stays with what the user typed.
TEST_F(SettingsDialog, AFailedSaveKeepsTheDialogAndTheTypedValues) {
  Save(DefaultCfg());
  Open();
  Type(Edit(kExt), L"bak");
  {
    const Unreadable held(File());
    Press(TFormSetup::kApply);
    const HWND box = WaitForWindow(shell_->Id(), L"#32770");
    ASSERT_TRUE(box);
    const std::wstring text = BoxText(box);
    EXPECT_NE(text.find(L"Unable to write to"), std::wstring::npos) << platform::Narrow(text);
    EXPECT_EQ(text.back(), L'.');
    EXPECT_TRUE(BoxShowsStopIcon(box));
    ClickOk(box);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  }
  EXPECT_TRUE(IsWindowVisible(dialog_));
  EXPECT_EQ(WindowText(Edit(kExt)), L"bak");
  Apply();
  EXPECT_EQ(Saved().Ext, "bak");
}

}  // namespace
}  // namespace fernstow::test
