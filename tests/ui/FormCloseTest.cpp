// Each way of closing the help and about windows ends ShowModal and gives the owner back.
#include <gtest/gtest.h>

#include "OverOwner.h"
#include "support/win32/WindowDriving.h"
#include "ui/FormAbout.h"
#include "ui/FormHelp.h"

namespace fernstow::test {
namespace {

struct Kind {
  const char* name;
  ShowModalFunction showModal;
  const wchar_t* className;
};
constexpr Kind kKinds[] = {
    {"help", &ui::TFormHelp::ShowModal, ui::TFormHelp::kClassName},
    {"about", &ui::TFormAbout::ShowModal, ui::TFormAbout::kClassName},
};

struct Way {
  const char* name;
  void (*close)(const OverOwner& form);
};
// Escape goes to the control that has the keyboard: the help text (a multi-line edit closes its
// window itself then) or the about box's button.
constexpr Way kWays[] = {
    {"닫기", [](const OverOwner& form) { PostMessageW(form.Control(IDCANCEL), BM_CLICK, 0, 0); }},
    {"Escape", [](const OverOwner& form) { PostMessageW(form.Focused(), WM_KEYDOWN, VK_ESCAPE, 1); }},
    {"the frame", [](const OverOwner& form) { PostMessageW(form.Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

TEST(FormClose, EveryWayEndsTheWindowAndEnablesTheOwner) {
  for (const Kind& kind : kKinds)
    for (const Way& way : kWays) {
      SCOPED_TRACE(std::string(kind.name) + " closed by " + way.name);
      OverOwner form(kind.showModal, kind.className);
      ASSERT_TRUE(form.Window());
      EXPECT_EQ(WindowText(form.Control(IDCANCEL)), L"닫기");
      way.close(form);
      ASSERT_TRUE(form.Returned());
      EXPECT_FALSE(IsWindow(form.Window()));
      EXPECT_TRUE(form.OwnerEnabledAfter());
    }
}

}  // namespace
}  // namespace fernstow::test
