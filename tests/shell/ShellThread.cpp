#include "ShellThread.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <memory>

#include "Module.h"
#include "ShellMenu.h"
#include "support/win32/WindowDriving.h"
#include "ui/FormZip.h"

namespace fernstow::test {
namespace {

thread_local ShellThread* current = nullptr;

bool IsProgressWindow(HWND window) { return window && ClassOf(window) == L"FernstowProgress"; }

}  // namespace

ShellThread::ShellThread(std::vector<Pick> picks, bool askToClose, Ending ending)
    : askToClose_(askToClose), ending_(ending), thread_([this, picks = std::move(picks)] { Run(picks); }) {
  WaitFor([this] { return id_ != 0; });
}

ShellThread::~ShellThread() {
  if (thread_.joinable()) thread_.join();
}

const std::vector<WindowSeen>& ShellThread::Join() {
  thread_.join();
  return closed_;
}

HWND ShellThread::WaitForBox() {
  HWND box = nullptr;
  WaitFor([&] {
    const std::vector<HWND> boxes = ThreadWindows(id_, L"#32770");
    box = boxes.empty() ? nullptr : boxes.front();
    return box != nullptr || ended_;
  });
  return box;
}

void ShellThread::Run(const std::vector<Pick>& picks) {
  ApartmentThread apartment;
  current = this;
  const platform::Owned<HHOOK, &UnhookWindowsHookEx> hook(
      SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId()));
  WNDCLASSW inboxClass{};
  inboxClass.lpfnWndProc = &Inbox;
  inboxClass.lpszClassName = L"FernstowTestInbox";
  RegisterClassW(&inboxClass);  // once per process; a second time fails harmlessly
  const platform::Owned<HWND, &DestroyWindow> inbox(
      CreateWindowExW(0, L"FernstowTestInbox", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
  inbox_ = inbox.get();
  id_ = GetCurrentThreadId();
  if (ending_ == Ending::kWhenUnreferenced) {
    EndWhenUnreferenced(picks);
  } else {
    GiveCommands(picks);
    LetWindowsFinish();
  }
  current = nullptr;
  ended_ = true;
}

void ShellThread::GiveCommands(const std::vector<Pick>& picks) {
  // Every menu is built before any command is given: the backups start at once.
  std::vector<std::unique_ptr<ShellMenu>> menus;
  for (const Pick& pick : picks) {
    menus.push_back(std::make_unique<ShellMenu>());
    EXPECT_EQ(menus.back()->Select(pick.folders), S_OK);
    menus.back()->Build();
  }
  for (std::size_t i = 0; i < picks.size(); ++i) invoked_.push_back(menus[i]->InvokeOffset(picks[i].offset));
}

// The thread's and the process's references are the shell's own counting objects, each made with
// a count of 1 that is the thread's own.
void ShellThread::EndWhenUnreferenced(const std::vector<Pick>& picks) {
  LONG threadRefs = 0, processRefs = 0;
  ComPtr<IUnknown> threadRef, processRef;
  ASSERT_EQ(SHCreateThreadRef(&threadRefs, reinterpret_cast<IUnknown**>(threadRef.out())), S_OK);
  ASSERT_EQ(SHCreateThreadRef(&processRefs, reinterpret_cast<IUnknown**>(processRef.out())), S_OK);
  ASSERT_EQ(SHSetThreadRef(threadRef.get()), S_OK);
  SHSetInstanceExplorer(processRef.get());
  GiveCommands(picks);
  SHSetThreadRef(nullptr);
  held_.threadAfterCommands = threadRefs - 1;
  held_.processAfterCommands = processRefs - 1;
  threadRef.reset();
  LetMessagesThroughUntil([&] { return threadRefs == 0; });
  held_.processAtEnd = processRefs - 1;
  SHSetInstanceExplorer(nullptr);
}

void ShellThread::PickLater(Pick pick) {
  {
    const std::lock_guard<std::mutex> held(laterLock_);
    later_.push_back(std::move(pick));
  }
  PostMessageW(inbox_, WM_APP, 0, 0);
}

LRESULT CALLBACK ShellThread::Inbox(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_APP || !current) return DefWindowProcW(window, message, wParam, lParam);
  std::vector<Pick> picks;
  {
    const std::lock_guard<std::mutex> held(current->laterLock_);
    picks.swap(current->later_);
  }
  for (const Pick& pick : picks) current->Invoke(pick);
  return 0;
}

void ShellThread::Invoke(const Pick& pick) {
  ShellMenu menu;
  EXPECT_EQ(menu.Select(pick.folders), S_OK);
  menu.Build();
  invoked_.push_back(menu.InvokeOffset(pick.offset));
}

LRESULT CALLBACK ShellThread::Hook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && current) current->Saw(*reinterpret_cast<const CWPSTRUCT*>(lParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void ShellThread::Saw(const CWPSTRUCT& message) {
  if (message.message == EM_REPLACESEL && IsProgressWindow(GetParent(message.hwnd))) {
    // The job is storing names, and every handler is gone: the window alone holds the module. A
    // close request now must wait for the job's end.
    WindowSeen& seen = open_[GetParent(message.hwnd)];
    if (seen.canUnloadWhileRunning == E_FAIL) seen.canUnloadWhileRunning = ModuleCanUnloadNow();
    if (askToClose_) PostMessageW(GetParent(message.hwnd), WM_CLOSE, 0, 0);
    return;
  }
  if (!IsProgressWindow(message.hwnd)) return;
  if (message.message == WM_SHOWWINDOW && message.wParam && !open_.count(message.hwnd)) {
    WindowSeen& seen = open_[message.hwnd];
    seen.clockAtFirstShow = WindowText(FindWindowExW(message.hwnd, nullptr, L"STATIC", nullptr));
    if (askToClose_) PostMessageW(message.hwnd, WM_CLOSE, 0, 0);  // before the job has begun
  }
  if (message.message == WM_DESTROY && open_.count(message.hwnd)) {
    WindowSeen seen = open_[message.hwnd];
    seen.log = Lines(WindowText(FindWindowExW(message.hwnd, nullptr, L"EDIT", nullptr)));
    seen.filesDone = WindowText(Descendant(message.hwnd, ui::TFormZip::kTotal));
    open_.erase(message.hwnd);
    closed_.push_back(seen);
  }
}

}  // namespace fernstow::test
