#pragma once
// The shell's user-interface thread, for the tests that run a backup from the menu to its end.
// It opens the context menu of each selection, picks an item of each, lets the handlers go, and
// lets messages through until the module could unload; a pick given later is taken as a message
// of the thread, as Explorer takes a command while its windows run. A hook on the thread records what each
// progress window shows when it first appears and as it closes, and can ask it to close, as
// Alt+F4 does, before and while its job runs. It may end as a browser thread of Explorer ends,
// held on only by the references it handed out.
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

// How the shell thread ends once it has given its commands.
enum class Ending {
  // It lets its messages through until the module could unload.
  kWhenModuleMayGo,
  // As Explorer's browser thread whose window closes at once: it hands what it calls a reference
  // on itself (SHSetThreadRef) and on the process (SHSetInstanceExplorer), lets its own go as soon
  // as the commands are given, and lets messages through only while another holds one.
  kWhenUnreferenced,
};

// What others held of the shell thread's references (kWhenUnreferenced), not counting its own.
struct HeldReferences {
  LONG threadAfterCommands = -1;   // on the thread, as the commands had been given
  LONG processAfterCommands = -1;  // on the process, then
  LONG processAtEnd = -1;          // on the process, as the thread's loop ended
};

struct WindowSeen {
  std::wstring clockAtFirstShow;
  HRESULT canUnloadWhileRunning = E_FAIL;  // DllCanUnloadNow as the job logged its first names
  std::vector<std::wstring> log;           // the log's lines as the window closes
  std::wstring filesDone;                  // the count of files done of those found, then
};

class ShellThread {
 public:
  explicit ShellThread(std::vector<Pick> picks, bool askToClose = false, Ending ending = Ending::kWhenModuleMayGo);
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
  // Once joined: what others held of the references the thread handed out.
  const HeldReferences& Held() const { return held_; }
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
  void GiveCommands(const std::vector<Pick>& picks);
  void EndWhenUnreferenced(const std::vector<Pick>& picks);
  void Saw(const CWPSTRUCT& message);

  bool askToClose_;
  Ending ending_;
  HeldReferences held_;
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
