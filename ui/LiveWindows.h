#pragma once
// How many of the module's windows are open: the module must stay loaded while one is.

namespace fernstow::ui {

int LiveWindows();

// Counts one window for as long as the object lives.
class LiveWindow {
 public:
  LiveWindow();
  ~LiveWindow();
  LiveWindow(const LiveWindow&) = delete;
  LiveWindow& operator=(const LiveWindow&) = delete;
};

}  // namespace fernstow::ui
