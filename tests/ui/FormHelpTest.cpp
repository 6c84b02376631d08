// The help window over the settings dialog: its text, read but never edited, and its parts
// following the frame when it is resized.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OverOwner.h"
#include "support/win32/WindowDriving.h"
#include "ui/FormHelp.h"

namespace fernstow::test {
namespace {

using ui::TFormHelp;

class FormHelp : public testing::Test {
 protected:
  HWND Memo() const { return help_.Control(TFormHelp::kMemo1); }

  OverOwner help_{&TFormHelp::ShowModal, TFormHelp::kClassName};
};

TEST_F(FormHelp, IsModalOverItsOwnerCentredOnIt) {
  EXPECT_EQ(WindowText(help_.Window()), L"도움말");
  EXPECT_EQ(GetWindow(help_.Window(), GW_OWNER), help_.Owner());
  EXPECT_FALSE(IsWindowEnabled(help_.Owner()));
  RECT client, frame, owner;
  GetClientRect(help_.Window(), &client);
  EXPECT_EQ(client.right, MulDiv(601, ScreenDpi(), 96));
  EXPECT_EQ(client.bottom, MulDiv(637, ScreenDpi(), 96));
  GetWindowRect(help_.Window(), &frame);
  GetWindowRect(help_.Owner(), &owner);
  EXPECT_NEAR(frame.left + frame.right, owner.left + owner.right, 1);
  EXPECT_NEAR(frame.top + frame.bottom, owner.top + owner.bottom, 1);

  PostMessageW(help_.Window(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(help_.Returned());
  EXPECT_TRUE(help_.OwnerEnabledAfter());
}

// Over an owner in the screen's corner the window moves into the work area, whole.
TEST(FormHelpPlace, StaysOnTheScreenOverAnOwnerInItsCorner) {
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const OverOwner help{&TFormHelp::ShowModal, TFormHelp::kClassName,
                       {work.right - 100, work.bottom - 80, work.right + 613, work.bottom + 500}};
  RECT frame;
  GetWindowRect(help.Window(), &frame);
  EXPECT_GE(frame.left, work.left);
  EXPECT_GE(frame.top, work.top);
  EXPECT_LE(frame.right, work.right);
  EXPECT_LE(frame.bottom, work.bottom);
}

TEST_F(FormHelp, NamesTheProductAndVersionThenEverySection) {
  const std::vector<std::wstring> lines = Lines(WindowText(Memo()));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find(L"Fernstow"), std::wstring::npos) << lines.front();
  EXPECT_NE(lines.front().find(L"1.3"), std::wstring::npos) << lines.front();
  for (const wchar_t* heading : {L"[버전정보]", L"[ 왜 만들었는가 ]", L"[ 어떻게 사용하는가 ]", L"[ 설정 ]", L"[ 팁 ]",
                                 L"[ 프로그램 제거시 주의사항 ]"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << "no line " << heading;
}

TEST_F(FormHelp, TextCannotBeEditedButCanBeSelectedAndScrolled) {
  const HWND memo = Memo();
  const std::wstring text = WindowText(memo);
  SendMessageW(memo, EM_SETSEL, 0, 0);
  PostMessageW(memo, WM_CHAR, L'x', 1);
  PostMessageW(memo, EM_SETSEL, 5, 20);  // handled after the character, as a user's selection by the mouse
  DWORD start = 0, end = 0;
  ASSERT_TRUE(WaitFor([&] {
    SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 5 && end == 20;
  }));
  EXPECT_TRUE(WindowText(memo) == text) << "a typed character changed the text";

  SCROLLINFO range{};
  range.cbSize = sizeof range;
  range.fMask = SIF_RANGE | SIF_PAGE;
  ASSERT_TRUE(GetScrollInfo(memo, SB_VERT, &range));
  EXPECT_GT(range.nMax - range.nMin + 1, static_cast<int>(range.nPage)) << "the text is longer than the box";
  EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageW(memo, EM_LINESCROLL, 0, 5);
  EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
}

TEST_F(FormHelp, TextGrowsWithTheWindowAndTheButtonStaysInTheCorner) {
  const HWND memo = Memo(), button = help_.Control(TFormHelp::kButton1);
  RECT frame, client;
  GetWindowRect(help_.Window(), &frame);
  GetClientRect(help_.Window(), &client);
  const RECT memoBefore = PlaceOf(memo), buttonBefore = PlaceOf(button);
  constexpr int kWider = 120, kTaller = 90;
  SetWindowPos(help_.Window(), nullptr, 0, 0, frame.right - frame.left + kWider, frame.bottom - frame.top + kTaller,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitFor([&] { return PlaceOf(memo).right == memoBefore.right + kWider; }));

  const RECT memoAfter = PlaceOf(memo), buttonAfter = PlaceOf(button);
  EXPECT_EQ(memoAfter.left, memoBefore.left);
  EXPECT_EQ(memoAfter.top, memoBefore.top);
  EXPECT_EQ(memoAfter.bottom, memoBefore.bottom + kTaller);
  EXPECT_EQ(buttonAfter.left, buttonBefore.left + kWider) << "as far from the right edge as before";
  EXPECT_EQ(buttonAfter.top, buttonBefore.top + kTaller) << "as far from the bottom edge as before";
  EXPECT_EQ(buttonAfter.right - buttonAfter.left, buttonBefore.right - buttonBefore.left);
  EXPECT_EQ(buttonAfter.bottom - buttonAfter.top, buttonBefore.bottom - buttonBefore.top);
  EXPECT_EQ(client.right - buttonBefore.right, MulDiv(8, ScreenDpi(), 96));
}

// Shrunk as far as it goes, the window keeps the button whole and a few lines of text.
TEST_F(FormHelp, NeverShrinksBelowTheButtonAndAFewLines) {
  SetWindowPos(help_.Window(), nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(help_.Window(), &client);
  EXPECT_GE(client.right, MulDiv(240, ScreenDpi(), 96) - 1);
  EXPECT_GE(client.bottom, MulDiv(160, ScreenDpi(), 96) - 1);
}

}  // namespace
}  // namespace fernstow::test
