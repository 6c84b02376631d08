#pragma once
// The themed look of the common controls for the module's windows. A module in Explorer's process
// cannot rely on the process's manifest: its own is activated around everything that makes or
// shows a window.
#include <windows.h>

namespace fernstow::ui {

class ThemedScope {
 public:
  ThemedScope();
  ~ThemedScope();
  ThemedScope(const ThemedScope&) = delete;
  ThemedScope& operator=(const ThemedScope&) = delete;

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};

// The module that holds the windows' code, and their resources.
HINSTANCE ThisInstance();

}  // namespace fernstow::ui
