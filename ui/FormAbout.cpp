#include "FormAbout.h"

#include <sstream>
#include <string>

#include "lang/Korean.h"
#include "platform/win32/WinString.h"

namespace fernstow::ui {
namespace {

// Where the parts sit in the client area, at 96 pixels per inch. The title does not fit on one
// line between its place in the box and the box's right edge: it wraps at a word, and the
// description follows it.
constexpr SIZE kClient{454, 256};
constexpr Place kGroupBoxAt{16, 24, 425, 193}, kButtonAt{352, 224, 89, 25};
constexpr int kTextLeft = kGroupBoxAt.x + 128, kTitleTop = kGroupBoxAt.y + 24;
constexpr int kTextWidth = kGroupBoxAt.x + kGroupBoxAt.width - 16 - kTextLeft, kTextGap = 12;
constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;

using MemoryDC = platform::Owned<HDC, &DeleteDC>;

int TextWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The system wraps Hangul between any two syllables; Korean is read in words, which end at spaces.
std::wstring WrappedAtSpaces(HDC dc, const std::wstring& text, int width) {
  std::wstring lines, line, word;
  std::wistringstream words(text);
  while (words >> word) {
    const std::wstring longer = line.empty() ? word : line + L' ' + word;
    if (!line.empty() && TextWidth(dc, longer) > width) {
      lines += line + L"\r\n";
      line = word;
    } else {
      line = longer;
    }
  }
  return lines + line;
}

}  // namespace

void TFormAbout::ShowModal(HWND owner) {
  TFormAbout form;
  form.ShowModalOver(owner, kClassName, ko::kAboutCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME);
}

void TFormAbout::FormCreate(HWND owner) {
  groupBox_ = Child(L"BUTTON", "", BS_GROUPBOX, 0, kGroupBox1);
  title_ = Child(L"STATIC", "", kLabel, 0, kTitle);
  description_ = Child(L"STATIC", "", kLabel, 0, kDescription);
  button_ = CloseButton();
  Focus(button_);
  Layout(CentredFrame(kClient, owner));
}

void TFormAbout::Layout(const RECT& frame) {
  const Font oldFont = std::move(font_), oldTitleFont = std::move(titleFont_);  // in use until replaced
  font_ = Gulim(Scaled(12));
  titleFont_ = Gulim(Scaled(13), FW_BOLD);
  MoveFrame(frame);
  PlaceChild(groupBox_, kGroupBoxAt, font_.get());
  PlaceChild(button_, kButtonAt, font_.get());
  const int left = Scaled(kTextLeft), width = Scaled(kTextWidth);
  const int titleBottom = PlaceText(title_, ko::kProductTitle, titleFont_.get(), left, Scaled(kTitleTop), width);
  PlaceText(description_, ko::kAboutDescription, font_.get(), left, titleBottom + Scaled(kTextGap), width);
}

int TFormAbout::PlaceText(HWND label, const std::string& text, HFONT font, int left, int top, int width) const {
  const MemoryDC dc(CreateCompatibleDC(nullptr));
  SelectObject(dc.get(), font);
  const std::wstring lines = WrappedAtSpaces(dc.get(), platform::Wide(text), width);
  RECT bounds{0, 0, width, 0};
  DrawTextW(dc.get(), lines.c_str(), -1, &bounds, DT_CALCRECT | DT_NOPREFIX);
  SetWindowTextW(label, lines.c_str());
  MoveWindow(label, left, top, width, bounds.bottom, TRUE);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  return top + bounds.bottom;
}

LRESULT TFormAbout::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == title_) {
    const auto dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, kTitleNavy);
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return ModalForm::Handle(message, wParam, lParam);
}

}  // namespace fernstow::ui
