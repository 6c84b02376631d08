#pragma once
// The progress a window's task bar button shows, as programs that copy or compress show theirs.
// Where the system has no task bar that shows progress, or the thread has no COM, it shows none.
#include <windows.h>

#include <shobjidl.h>

#include <cstddef>

namespace fernstow::ui {

class TaskbarProgress {
 public:
  explicit TaskbarProgress(HWND window);
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  // Whether the task bar took the request: false where it shows no progress.
  bool Available() const { return taskbar_ != nullptr; }
  void Show(std::size_t done, std::size_t total);
  // The button turns to its error state: the job failed.
  void Failed();

 private:
  HWND window_;
  ITaskbarList3* taskbar_ = nullptr;
};

}  // namespace fernstow::ui
