// The settings dialog as the user meets it: opened from the context menu's first item on a shell
// thread, and driven by its controls from the test's thread while InvokeCommand waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "OwnSettings.h"
#include "ShellMenu.h"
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
  for (const char* hidden : {"CBuilder5", "VC4", "VC5", "Delphi3"}) EXPECT_FALSE(IsWindowVisible(Flag(hidden))) << hidden;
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
    if (!IsWindowVisible(box) || std::string(key.name) == "CBuilder" || std::string(key.name) == "VC" ||
        std::string(key.name) == "Delphi" || std::string(key.name) == "User")
      continue;
    Toggle(box);
    expected.*key.field = !(start.*key.field);
  }
  // The Visual C++ group last: its box goes, its check boxes keep what they hold.
  Toggle(Flag("VC"));
  EXPECT_FALSE(IsWindowVisible(Group(1)));
  EXPECT_TRUE(IsWindowVisible(Flag("VC")));
  EXPECT_EQ(Checked(Flag("VC1")), expected.VC1);
  expected.VC = false;
  Apply();
  const TCfg saved = Saved();
  for (const FlagKey& key : kFlagKeys) EXPECT_EQ(saved.*key.field, expected.*key.field) << key.name;

  Open();
  for (const FlagKey& key : kFlagKeys) EXPECT_EQ(Checked(Flag(key.name)), expected.*key.field) << key.name;
  EXPECT_FALSE(IsWindowVisible(Group(1)));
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
  EXPECT_EQ(platform::Narrow(TextOf(Edit(kBackupDir))), start.BackupDir);
  Type(Edit(kBackupDir), L"x");
  EXPECT_EQ(platform::Narrow(TextOf(Edit(kBackupDir))), start.BackupDir);
  Press(TFormSetup::kClearFolder);
  ASSERT_TRUE(WaitFor([&] { return TextOf(Edit(kBackupDir)).empty(); }));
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
  EXPECT_EQ(platform::Narrow(TextOf(Edit(kBackupDir))), start.BackupDir);
  browse(IDOK, names.To("C:\\"));
  EXPECT_EQ(TextOf(Edit(kBackupDir)), L"C:\\");
  Apply();
  EXPECT_EQ(Saved().BackupDir, "C:\\");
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

// Typing and pasting stop at 100 bytes of the ANSI code page, two for a Korean syllable; a longer
// value from the file is shown and saved whole.
TEST_F(SettingsDialog, TypingStopsAtTheLimitAndALongerValueFromTheFileStaysWhole) {
  TCfg start = DefaultCfg();
  start.Dir = std::string(300, 'd');
  Save(start);
  Open();
  EXPECT_EQ(platform::Narrow(TextOf(Edit(kDir))), start.Dir);
  Type(Edit(kDir), L"x");
  EXPECT_EQ(platform::Narrow(TextOf(Edit(kDir))), start.Dir);

  Type(Edit(kExt), std::wstring(60, L'가'));
  EXPECT_EQ(TextOf(Edit(kExt)), std::wstring(50, L'가'));
  SelectAll(Edit(kExt));
  Type(Edit(kExt), std::wstring(99, L'a') + L"가b");
  EXPECT_EQ(TextOf(Edit(kExt)), std::wstring(99, L'a') + L"b");

  SelectAll(Edit(kExt));
  Type(Edit(kExt), std::wstring(92, L'a'));
  SetClipboard(L"한글 파일\r\nsecond line");
  SendMessageW(Edit(kExt), WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(Edit(kExt)), std::wstring(92, L'a') + L"한글 파");
  Apply();
  EXPECT_EQ(Saved().Dir, start.Dir);
  EXPECT_EQ(platform::Wide(Saved().Ext), std::wstring(92, L'a') + L"한글 파");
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
  EXPECT_EQ(TextOf(Edit(kExt)), L"bak");
  Apply();
  EXPECT_EQ(Saved().Ext, "bak");
}

}  // namespace
}  // namespace fernstow::test
