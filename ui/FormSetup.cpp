#include "FormSetup.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "FormAbout.h"
#include "FormHelp.h"
#include "LimitedEdit.h"
#include "Modal.h"
#include "Panel.h"
#include "SelectDir.h"
#include "ThemedScope.h"
#include "WindowText.h"
#include "Messages.h"
#include "core/ArchivePassword.h"
#include "lang/Korean.h"
#include "platform/SealedPassword.h"
#include "platform/win32/WinString.h"
#include "settings/Settings.h"
#include "text/PathText.h"

namespace fernstow::ui {
namespace {

// Where everything sits, at 96 pixels per inch; a page's and a group's controls from their corner.
constexpr SIZE kClient{713, 548};
constexpr Place kBanner{0, 0, 713, 49}, kTabsPlace{16, 56, 681, 449};
constexpr int kTabHeight = 20, kCheckHeight = 17;
constexpr POINT kTitleShadow{24, 16}, kTitle{22, 15};
constexpr COLORREF kYellow = RGB(255, 255, 0), kGrey = RGB(128, 128, 128), kGreen = RGB(0, 128, 0),
                   kFolderBlue = RGB(209, 227, 248);
constexpr COLORREF kBannerLeft = RGB(64, 112, 176), kBannerRight = RGB(190, 214, 242);

// The four groups of the first page: the flag whose check box heads each, and its box.
struct Group {
  bool TCfg::*head;
  Place box;
};
constexpr Group kGroups[4] = {{&TCfg::CBuilder, {16, 0, 641, 81}},
                              {&TCfg::VC, {16, 88, 641, 81}},
                              {&TCfg::Delphi, {16, 176, 641, 65}},
                              {&TCfg::User, {16, 248, 641, 145}}};

// The first page's flags, which come first among the settings keys, in their order: for each that
// is not a group's head, its group, its place in the group's box, and whether it is ever shown.
struct FlagPlace {
  int group, x, y;
  bool shown;
};
constexpr int kLeft = 16, kRight = 336, kLeftWidth = 310, kRightWidth = 297;
constexpr FlagPlace kFlagPlaces[] = {{},
                                     {0, kLeft, 24, true},
                                     {0, kLeft, 40, true},
                                     {0, kLeft, 56, true},
                                     {0, kRight, 24, true},
                                     {0, kRight, 40, false},  // CBuilder5
                                     {},
                                     {1, kLeft, 24, true},
                                     {1, kLeft, 40, true},
                                     {1, kLeft, 56, true},
                                     {1, kRight, 24, false},  // VC4
                                     {1, kRight, 40, false},  // VC5
                                     {1, kRight, 56, true},
                                     {},
                                     {2, kLeft, 24, true},
                                     {2, kRight, 24, true},
                                     {2, kRight, 40, false},  // Delphi3
                                     {},
                                     {3, kLeft, 40, true},
                                     {3, kLeft, 24, true},
                                     {3, kRight, 24, true}};

// The flags of the Options page, after those of the first page among the keys: one under another,
// each with its grey line of explanation, if any, under its caption.
struct OptionFlag {
  bool TCfg::*field;
  const char* hint;
};
constexpr OptionFlag kOptionFlags[] = {{&TCfg::Verify, nullptr}, {&TCfg::GitIgnore, ko::kGitIgnoreHint}};
// Encrypt heads the password group, at the foot of the Options page.
static_assert(std::size(kFlagPlaces) + std::size(kOptionFlags) + 1 == std::tuple_size_v<decltype(kFlagKeys)>,
              "every flag has its check box on one of the pages");
constexpr int kExclusionFlags = static_cast<int>(std::size(kFlagPlaces));

// A flag's place among the settings keys, which is its check box's too.
int FlagIndex(bool TCfg::*field) {
  return static_cast<int>(std::ranges::find(kFlagKeys, field, &FlagKey::field) - kFlagKeys.begin());
}

// The texts' places: Ext and Dir in the last group, BackupDir on the options page. Password, the
// old dialog's key, keeps what it holds and shows nowhere; the sealed password never shows.
enum Text { kExt, kDir, kBackupDir };
// The longest password the boxes take: its sealed form stays well within a settings text.
constexpr int kLongestPassword = 127;
constexpr int kHint = 1400, kNote = 1401;  // the grey hints and the green notes

bool IsHead(int flag) {
  return std::ranges::any_of(kGroups, [&](const Group& group) { return group.head == kFlagKeys[flag].field; });
}

DWORD Shown(bool shown) { return shown ? WS_VISIBLE : 0; }

}  // namespace

void TFormSetup::ShowModal(HWND owner) {
  ThemedScope themed;  // the themed classes are the ones registered while the module's manifest is active
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  TCfg loaded = DefaultCfg();  // kept when there is no place for a settings file
  if (!LoadSettings(loaded)) return;
  TFormSetup form(loaded);
  form.ShowModalOver(owner, kClassName, ko::kSetupCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                     WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
}

// The pages stand above the tab control, as a property sheet's do: the tab control draws around
// them, and the keyboard reaches the page's controls, the tabs and then the buttons.
void TFormSetup::FormCreate(HWND) {
  pages_ = {MakePanel(window_, true), MakePanel(window_, false)};
  tabs_ = Put(Child(WC_TABCONTROLW, "", WS_CLIPSIBLINGS | WS_TABSTOP, 0, kTabs), kTabsPlace);
  for (const char* caption : {ko::kExcludePage, ko::kOptionsPage}) {
    std::wstring text = platform::Wide(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tabs_, TCM_INSERTITEMW, SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&item));
  }
  MakeExclusionPage(pages_[0]);
  MakeOptionsPage(pages_[1]);
  MakeButtons();
  ShowSettings(loaded_);
  UpdateGroups();
  ShowPage(0);
  Focus(tabs_);
  Layout(CentredFrame(kClient, nullptr));  // centred on the screen
}

void TFormSetup::MakeExclusionPage(HWND page) {
  // Made before its box, a group's check box stands over the box's edge, and comes before its
  // contents in the keyboard's order.
  for (int g = 0; g < 4; ++g) {
    const Group& group = kGroups[g];
    const int head = FlagIndex(group.head);
    flags_[head] = Put(MakeControl(page, L"BUTTON", ko::kFlagCaptions[head],
                                   WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX, 0, kFirstFlag + head),
                       {group.box.x, group.box.y, 0, kCheckHeight});
    groups_[g] = Put(MakePanel(page, true), group.box);
    SetWindowLongPtrW(groups_[g], GWLP_ID, kFirstGroup + g);
    Put(MakeControl(groups_[g], L"BUTTON", "", WS_VISIBLE | BS_GROUPBOX), {0, 0, group.box.width, group.box.height});
  }
  for (int flag = 0; flag < kExclusionFlags; ++flag) {
    if (IsHead(flag)) continue;
    const FlagPlace& at = kFlagPlaces[flag];
    flags_[flag] = Put(MakeControl(groups_[at.group], L"BUTTON", ko::kFlagCaptions[flag],
                                   Shown(at.shown) | WS_TABSTOP | BS_AUTOCHECKBOX, 0, kFirstFlag + flag),
                       {at.x, at.y, at.x == kLeft ? kLeftWidth : kRightWidth, kCheckHeight});
  }
  const HWND user = groups_[3];
  const auto wordList = [&](Text text, const char* label, const char* hint, int y) {
    Put(MakeControl(user, L"STATIC", label, WS_VISIBLE), {16, y + 4, 140, 14});
    texts_[text] = Put(
        MakeControl(user, L"EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kFirstText + text),
        {160, y, 465, 21});
    LimitTyping(texts_[text]);
    Put(MakeControl(user, L"STATIC", hint, WS_VISIBLE, 0, kHint), {160, y + 24, 465, 14});
  };
  wordList(kExt, ko::kExtLabel, ko::kExtHint, 64);
  wordList(kDir, ko::kDirLabel, ko::kDirHint, 104);
  Put(MakeControl(page, L"STATIC", ko::kExcludeNote, WS_VISIBLE, 0, kNote), {16, 400, 641, 14});
}

void TFormSetup::MakeOptionsPage(HWND page) {
  const HWND folder = Put(MakePanel(page, true), {16, 16, 625, 81});
  Put(MakeControl(folder, L"BUTTON", ko::kBackupDirGroup, WS_VISIBLE | BS_GROUPBOX), {0, 0, 625, 81});
  texts_[kBackupDir] = Put(MakeControl(folder, L"EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY,
                                       WS_EX_CLIENTEDGE, kFirstText + kBackupDir),
                           {16, 24, 513, 21});
  Put(MakeControl(folder, L"BUTTON", ko::kChooseFolderButton, WS_VISIBLE | WS_TABSTOP, 0, kChooseFolder),
      {532, 22, 65, 25});
  Put(MakeControl(folder, L"BUTTON", ko::kClearFolderButton, WS_VISIBLE | WS_TABSTOP, 0, kClearFolder),
      {448, 48, 81, 21});
  Put(MakeControl(folder, L"STATIC", ko::kBackupDirNote, WS_VISIBLE, 0, kNote), {16, 52, 428, 14});
  int y = 108;  // under the backup folder's group
  for (const auto& [field, hint] : kOptionFlags) {
    const int flag = FlagIndex(field);
    flags_[flag] = Put(MakeControl(page, L"BUTTON", ko::kFlagCaptions[flag], WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                   0, kFirstFlag + flag),
                       {16, y, 625, kCheckHeight});
    if (hint) {  // under the caption, not the box
      Put(MakeControl(page, L"STATIC", hint, WS_VISIBLE, 0, kHint), {34, y + kCheckHeight + 2, 607, 14});
      y += 16;
    }
    y += 24;
  }
  // The count of archives kept: digits only, and few of them.
  constexpr int kKeepDigits = 4;
  Put(MakeControl(page, L"STATIC", ko::kKeepLabel, WS_VISIBLE), {16, y + 4, 260, 14});
  keep_ = Put(MakeControl(page, L"EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_RIGHT, WS_EX_CLIENTEDGE, kKeep),
              {280, y, 50, 21});
  SendMessageW(keep_, EM_LIMITTEXT, kKeepDigits, 0);
  Put(MakeControl(page, L"STATIC", ko::kKeepHint, WS_VISIBLE, 0, kHint), {16, y + 24, 625, 14});
  y += 44;
  // The archives' password: the check box that turns encryption on, the masked password typed
  // twice, and a grey line while one is stored.
  const HWND group = Put(MakePanel(page, true), {16, y + 4, 625, 121});
  Put(MakeControl(group, L"BUTTON", ko::kPasswordGroup, WS_VISIBLE | BS_GROUPBOX), {0, 0, 625, 121});
  const int encrypt = FlagIndex(&TCfg::Encrypt);
  flags_[encrypt] = Put(MakeControl(group, L"BUTTON", ko::kFlagCaptions[encrypt], WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                    0, kFirstFlag + encrypt),
                        {16, 22, 593, kCheckHeight});
  const auto passwordBox = [&](const char* label, int id, int y) {
    Put(MakeControl(group, L"STATIC", label, WS_VISIBLE), {16, y + 4, 100, 14});
    const HWND box = Put(MakeControl(group, L"EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD,
                                     WS_EX_CLIENTEDGE, id),
                         {120, y, 220, 21});
    SendMessageW(box, EM_LIMITTEXT, kLongestPassword, 0);
    return box;
  };
  password_ = passwordBox(ko::kPasswordLabel, kPassword, 44);
  confirm_ = passwordBox(ko::kConfirmLabel, kConfirm, 70);
  Put(MakeControl(group, L"STATIC", ko::kPasswordStoredHint, Shown(!loaded_.ProtectedPassword.empty()), 0,
                  kPasswordStored),
      {16, 98, 593, 14});
}

void TFormSetup::MakeButtons() {
  const auto button = [&](const char* caption, int id, int x) {
    return Put(Child(L"BUTTON", caption, WS_TABSTOP, 0, id), {x, 512, 105, 25});
  };
  button(ko::kAboutButton, kAbout, 16);
  button(ko::kHelpButton, kHelp, 136);
  apply_ = button(ko::kApplyButton, kApply, 472);
  button(ko::kCancelButton, IDCANCEL, 592);
}

HWND TFormSetup::Put(HWND control, const ui::Place& at) {
  placed_.push_back({control, at});
  return control;
}

// A check box that titles a group is as wide as its caption, at any DPI.
RECT TFormSetup::Fitted(HWND control, const ui::Place& at) const {
  const std::wstring caption = WindowText(control);
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, font_.get());
  SIZE text{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  RECT r = ScaledRect(at);
  r.right = r.left + text.cx + Scaled(24);  // the box and the gap before the caption
  return r;
}

void TFormSetup::Layout(const RECT& frame) {
  const Font oldFont = std::move(font_);  // in use until replaced
  font_ = Gulim(Scaled(12));
  titleFont_ = Gulim(Scaled(13), FW_BOLD);
  glyph_ = SetApplyGlyph(apply_, Scaled(16));
  MoveFrame(frame);
  for (const auto& [control, at] : placed_) {
    const RECT r = at.width ? ScaledRect(at) : Fitted(control, at);
    MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
  }
  SendMessageW(tabs_, TCM_SETITEMSIZE, 0, MAKELPARAM(0, Scaled(kTabHeight)));
  RECT page;
  GetClientRect(tabs_, &page);
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  MapWindowPoints(tabs_, window_, reinterpret_cast<POINT*>(&page), 2);
  for (HWND each : pages_) MoveWindow(each, page.left, page.top, page.right - page.left, page.bottom - page.top, TRUE);
  InvalidateRect(window_, nullptr, TRUE);
}

void TFormSetup::ShowSettings(const TCfg& cfg) {
  for (std::size_t i = 0; i < kFlagKeys.size(); ++i)
    SendMessageW(flags_[i], BM_SETCHECK, cfg.*kFlagKeys[i].field ? BST_CHECKED : BST_UNCHECKED, 0);
  for (std::size_t i = 0; i < texts_.size(); ++i)
    SetWindowTextW(texts_[i], platform::Wide(cfg.*kTextKeys[i].field).c_str());
  SetWindowTextW(keep_, std::to_wstring(cfg.Keep).c_str());
}

// A group's check box shows or hides its whole box; what is inside keeps its state.
void TFormSetup::UpdateGroups() {
  for (int g = 0; g < 4; ++g)
    ShowWindow(groups_[g],
               SendMessageW(flags_[FlagIndex(kGroups[g].head)], BM_GETCHECK, 0, 0) == BST_CHECKED ? SW_SHOW : SW_HIDE);
}

void TFormSetup::ShowPage(int page) {
  SendMessageW(tabs_, TCM_SETCURSEL, page, 0);
  for (int each = 0; each < 2; ++each) ShowWindow(pages_[each], each == page ? SW_SHOW : SW_HIDE);
}

LRESULT TFormSetup::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && Command(LOWORD(wParam))) return 0;
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE)
        ShowPage(static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PAINT:
      Paint();
      return 0;
    default:
      break;
  }
  return ModalForm::Handle(message, wParam, lParam);
}

bool TFormSetup::Command(int id) {
  if (const int flag = id - kFirstFlag; flag >= 0 && flag < static_cast<int>(kFlagKeys.size()) && IsHead(flag)) {
    UpdateGroups();
    return true;
  }
  switch (id) {
    case kAbout:
      TFormAbout::ShowModal(window_);
      return true;
    case kHelp:
      TFormHelp::ShowModal(window_);
      return true;
    case kChooseFolder:
      if (const std::string folder = ChooseFolder(window_); !folder.empty())
        SetWindowTextW(texts_[kBackupDir], platform::Wide(folder).c_str());
      return true;
    case kClearFolder:
      SetWindowTextW(texts_[kBackupDir], L"");
      return true;
    case kApply:
      if (BitBtn1Click()) EndModal(window_);
      return true;
    default:
      return false;
  }
}

// Every control into the settings, the texts without the blanks and control characters around
// them; whether they were saved. A failure leaves the dialog open with what the user typed.
bool TFormSetup::BitBtn1Click() {
  TCfg cfg = loaded_;  // the keys the dialog does not show keep what they held
  for (std::size_t i = 0; i < kFlagKeys.size(); ++i)
    cfg.*kFlagKeys[i].field = SendMessageW(flags_[i], BM_GETCHECK, 0, 0) == BST_CHECKED;
  for (std::size_t i = 0; i < texts_.size(); ++i)
    cfg.*kTextKeys[i].field = TrimControls(platform::Narrow(WindowText(texts_[i])));
  // The box takes digits alone; an empty one keeps every archive.
  cfg.Keep = ReadCount(platform::Narrow(WindowText(keep_))).value_or(DefaultCfg().Keep);
  return TakePassword(cfg) && SaveSettings(cfg);
}

// A password typed twice alike is sealed into the settings; empty boxes keep the stored one.
// Encryption without a password, or two entries that differ, keep the dialog open at the box to fix.
bool TFormSetup::TakePassword(TCfg& cfg) {
  const platform::Secret typed = SecretText(password_), again = SecretText(confirm_);
  if (typed.Empty() && again.Empty()) {
    if (cfg.Encrypt && cfg.ProtectedPassword.empty()) return Refuse(ko::kPasswordMissing, password_);
    return true;
  }
  switch (CheckNewPassword(typed, again)) {
    case NewPassword::Empty: return Refuse(ko::kPasswordMissing, password_);
    case NewPassword::Different: return Refuse(ko::kPasswordsDiffer, confirm_);
    case NewPassword::TooLong: return Refuse(ko::kPasswordTooLong, password_);
    case NewPassword::Fine: break;
  }
  cfg.ProtectedPassword = platform::SealPassword(typed);
  return true;
}

bool TFormSetup::Refuse(const char* why, HWND fix) {
  ShowError(window_, why);
  SetWindowTextW(fix, L"");
  ShowPage(1);
  Focus(fix);
  SetFocus(fix);
  return false;
}

LRESULT TFormSetup::Colour(HDC dc, HWND control) {
  const int id = GetDlgCtrlID(control);
  if (id == kFirstText + kBackupDir) {
    SetBkColor(dc, kFolderBlue);
    if (!folderBrush_) folderBrush_.reset(CreateSolidBrush(kFolderBlue));
    return reinterpret_cast<LRESULT>(folderBrush_.get());
  }
  SetBkMode(dc, TRANSPARENT);
  if (id == kHint || id == kPasswordStored) SetTextColor(dc, kGrey);
  if (id == kNote) SetTextColor(dc, kGreen);
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// The banner: a gradient across the top, and the title line twice, the navy one as its shadow.
void TFormSetup::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  const RECT banner = ScaledRect(kBanner);
  TRIVERTEX ends[2] = {
      {banner.left, banner.top, static_cast<COLOR16>(GetRValue(kBannerLeft) << 8),
       static_cast<COLOR16>(GetGValue(kBannerLeft) << 8), static_cast<COLOR16>(GetBValue(kBannerLeft) << 8), 0},
      {banner.right, banner.bottom, static_cast<COLOR16>(GetRValue(kBannerRight) << 8),
       static_cast<COLOR16>(GetGValue(kBannerRight) << 8), static_cast<COLOR16>(GetBValue(kBannerRight) << 8), 0}};
  GRADIENT_RECT both{0, 1};
  GradientFill(dc, ends, 2, &both, 1, GRADIENT_FILL_RECT_H);
  SetBkMode(dc, TRANSPARENT);
  const HGDIOBJ old = SelectObject(dc, titleFont_.get());
  const std::wstring title = platform::Wide(ko::kProductTitle);
  for (const auto& [at, colour] : {std::pair{kTitleShadow, kTitleNavy}, std::pair{kTitle, kYellow}}) {
    SetTextColor(dc, colour);
    TextOutW(dc, Scaled(at.x), Scaled(at.y), title.c_str(), static_cast<int>(title.size()));
  }
  SelectObject(dc, old);
  EndPaint(window_, &paint);
}

}  // namespace fernstow::ui
