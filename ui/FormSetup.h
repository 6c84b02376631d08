#pragma once
// The settings dialog (uSetup): every setting on two pages, the groups of rules shown and hidden
// by their check boxes, the backup folder chosen or cleared, help and program information, and
// Apply, which writes the settings file. Nothing is written otherwise.
#include <windows.h>

#include <array>
#include <vector>

#include "ApplyGlyph.h"
#include "ModalForm.h"
#include "settings/Cfg.h"

namespace fernstow::ui {

class TFormSetup : private ModalForm {
 public:
  // Opens the dialog over the windows of this thread and returns once it has closed. A settings
  // file that cannot be read is told about, and the dialog stays closed: nothing could be shown
  // of it, and Apply would replace it.
  static void ShowModal(HWND owner);
  static constexpr wchar_t kClassName[] = L"FernstowSetup";

  // The controls' identifiers, for whoever drives the dialog. A flag's check box is kFirstFlag
  // plus the flag's place among the settings keys; a text's edit kFirstText plus its place.
  static constexpr int kFirstFlag = 1000, kFirstText = 1100;
  enum Control : int {
    kTabs = 1200, kAbout, kHelp, kApply, kChooseFolder, kClearFolder, kKeep, kPassword, kConfirm, kPasswordStored,
    kFirstGroup = 1300
  };

 private:
  explicit TFormSetup(const TCfg& loaded) : loaded_(loaded) {}
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Layout(const RECT& frame) override;

  void FormCreate(HWND owner) override;
  void MakeExclusionPage(HWND page);
  void MakeOptionsPage(HWND page);
  void MakeButtons();
  HWND Put(HWND control, const ui::Place& at);
  RECT Fitted(HWND control, const ui::Place& at) const;
  void ShowSettings(const TCfg& cfg);
  void UpdateGroups();
  void ShowPage(int page);
  // A button's command; false for those the modal window takes itself.
  bool Command(int id);
  bool BitBtn1Click();
  bool TakePassword(TCfg& cfg);
  bool Refuse(const char* why, HWND fix);
  void Paint();
  LRESULT Colour(HDC dc, HWND control);

  struct Placed {
    HWND control;
    ui::Place at;  // a width of 0: as wide as the caption
  };
  std::vector<Placed> placed_;
  HWND tabs_ = nullptr, apply_ = nullptr;
  std::array<HWND, 2> pages_{};
  std::array<HWND, std::tuple_size_v<decltype(kFlagKeys)>> flags_{};
  std::array<HWND, 3> texts_{};  // Ext, Dir, BackupDir
  HWND keep_ = nullptr, password_ = nullptr, confirm_ = nullptr;
  std::array<HWND, 4> groups_{};
  Font font_, titleFont_;
  platform::Owned<HBRUSH, &DeleteObject> folderBrush_;
  ImageList glyph_;
  TCfg loaded_;  // what the dialog shows when it opens
};

}  // namespace fernstow::ui
