#include "ShellThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "Module.h"
#include "ShellMenu.h"

namespace fernstow::test {
namespace {

thread_local ShellThread* current = nullptr;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::wistringstream in(text);
  for (std::wstring line; std::getline(in, line);) {
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool IsProgressWindow(HWND window) { return window && ClassOf(window) == L"FernstowProgress"; }

// Waits for a state, polling; the deadline only ends a test that would otherwise hang.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(5);
  }
  return true;
}

}  // namespace

std::vector<HWND> ThreadWindows(DWORD thread, const wchar_t* className) {
  struct Search {
    const wchar_t* className;
    std::vector<HWND> found;
  } search{className, {}};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM context) {
        auto* s = reinterpret_cast<Search*>(context);
        if (ClassOf(window) == s->className && IsWindowVisible(window)) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

ShellThread::ShellThread(std::vector<Pick> picks, bool askToClose)
    : askToClose_(askToClose), thread_([this, picks = std::move(picks)] { Run(picks); }) {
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
  id_ = GetCurrentThreadId();
  {
    // Every menu is built before any command is given: the backups start at once.
    std::vector<std::unique_ptr<ShellMenu>> menus;
    for (const Pick& pick : picks) {
      menus.push_back(std::make_unique<ShellMenu>());
      EXPECT_EQ(menus.back()->Select(pick.folders), S_OK);
      menus.back()->Build();
    }
    for (std::size_t i = 0; i < picks.size(); ++i) invoked_.push_back(menus[i]->InvokeOffset(picks[i].offset));
  }
  LetWindowsFinish();
  current = nullptr;
  ended_ = true;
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
    seen.clockAtFirstShow = TextOf(FindWindowExW(message.hwnd, nullptr, L"STATIC", nullptr));
    if (askToClose_) PostMessageW(message.hwnd, WM_CLOSE, 0, 0);  // before the job has begun
  }
  if (message.message == WM_DESTROY && open_.count(message.hwnd)) {
    WindowSeen seen = open_[message.hwnd];
    seen.log = Lines(TextOf(FindWindowExW(message.hwnd, nullptr, L"EDIT", nullptr)));
    open_.erase(message.hwnd);
    closed_.push_back(seen);
  }
}

std::wstring BoxText(HWND box) {
  wchar_t text[4096] = L"";
  GetDlgItemTextW(box, 0xFFFF, text, 4096);  // a message box's text control
  return text;
}

bool BoxShowsStopIcon(HWND box) {
  const HICON stop = LoadIconW(nullptr, IDI_HAND);
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == stop)
      return true;
  return false;
}

void ClickOk(HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }

}  // namespace fernstow::test
