// The program information box over the settings dialog.
#include <gtest/gtest.h>

#include <string>

#include "OverOwner.h"
#include "support/win32/WindowDriving.h"
#include "ui/FormAbout.h"

namespace fernstow::test {
namespace {

using ui::TFormAbout;

// A label's text with its lines joined again at the spaces where they were broken.
std::wstring Unwrapped(std::wstring text) {
  for (std::size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;) text.replace(at, 2, L" ");
  return text;
}

TEST(FormAbout, ShowsTheProductsTitleInBoldInsideItsBox) {
  OverOwner about(&TFormAbout::ShowModal, TFormAbout::kClassName);
  EXPECT_EQ(WindowText(about.Window()), L"프로그램 정보");
  EXPECT_FALSE(IsWindowEnabled(about.Owner()));
  EXPECT_EQ(GetWindowLongW(about.Window(), GWL_STYLE) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0)
      << "a fixed dialog frame";
  RECT client;
  GetClientRect(about.Window(), &client);
  EXPECT_EQ(client.right, MulDiv(454, ScreenDpi(), 96));
  EXPECT_EQ(client.bottom, MulDiv(256, ScreenDpi(), 96));

  const HWND title = about.Control(TFormAbout::kTitle);
  EXPECT_EQ(Unwrapped(WindowText(title)), L"Fernstow - 윈도우 탐색기용 프로젝트 백업 유틸리티");
  EXPECT_EQ(WindowText(about.Control(TFormAbout::kButton1)), L"닫기");
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(title, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfHeight, -MulDiv(13, ScreenDpi(), 96));
  for (const int id : {TFormAbout::kTitle, TFormAbout::kDescription}) {
    RECT text = PlaceOf(about.Control(id)), box = PlaceOf(about.Control(TFormAbout::kGroupBox1)), both;
    IntersectRect(&both, &text, &box);
    EXPECT_TRUE(EqualRect(&both, &text)) << "label " << id << " lies within the box";
  }
}

}  // namespace
}  // namespace fernstow::test
