#pragma once
// The shell's user-interface thread, for the tests that run a backup from the menu to its end.
// It opens the context menu of each selection, picks an item of each, lets the handlers go, and
// lets messages through until the module could unload; a pick given later is taken as a message
// of the thread, as Explorer takes a command while its windows run. A hook on the thread records what each
// progress window shows when it first appears and as it closes, and can ask it to close, as
// Alt+F4 does, before and while its job runs.
#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/win32/WindowDriving.h"

namespace fernstow::test {

struct Pick {
  std::vector<std::string> folders;
  int offset;
};

struct WindowSeen {
  std::wstring clockAtFirstShow;
  HRESULT canUnloadWhileRunning = E_FAIL;  // DllCanUnloadNow as the job logged its first names
  std::vector<std::wstring> log;           // the log's lines as the window closes
  std::wstring filesDone;                  // the count of files done of those found, then
};

class ShellThread {
 public:
  explicit ShellThread(std::vector<Pick> picks, bool askToClose = false);
  ~ShellThread();
  ShellThread(const ShellThread&) = delete;
  ShellThread& operator=(const ShellThread&) = delete;

  // Waits for the thread's end: what the windows showed, in the order they closed.
  const std::vector<WindowSeen>& Join();
  // The thread, whose windows a test looks for.
  DWORD Id() const { return id_; }
  bool Ended() const { return ended_; }
  // What InvokeCommand returned for each pick.
  const std::vector<HRESULT>& Invoked() const { return invoked_; }
  // Opens the menu of one more selection and picks its item on the thread, while it lets its
  // windows' messages through.
  void PickLater(Pick pick);
  // Waits for a message box of the thread to appear; nullptr when the thread ends without one.
  HWND WaitForBox();

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Inbox(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Invoke(const Pick& pick);
  void Run(const std::vector<Pick>& picks);
  void Saw(const CWPSTRUCT& message);

  bool askToClose_;
  std::atomic<DWORD> id_ = 0;
  std::atomic<bool> ended_ = false;
  std::vector<HRESULT> invoked_;
  std::atomic<HWND> inbox_ = nullptr;  // where picks given later arrive
  std::mutex laterLock_;
  std::vector<Pick> later_;
  std::map<HWND, WindowSeen> open_;
  std::vector<WindowSeen> closed_;
  std::thread thread_;
};

}  // namespace fernstow::test
