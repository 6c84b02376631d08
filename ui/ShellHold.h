#pragma once
// What a window that outlives the shell's call into the module holds of its host while it lives:
// the calling thread's reference (SHGetThreadRef), for which Explorer's browser thread lets its
// messages through after its own window has closed, and the process's (SHGetInstanceExplorer),
// which keeps Explorer from exiting. A host that offers neither (another program) holds nothing.
#include <windows.h>

#include <unknwn.h>

#include "platform/win32/Owned.h"

namespace fernstow::ui {

class ShellHold {
 public:
  // Takes the references of the calling thread, the one the window lives on.
  ShellHold();

 private:
  static void Let(IUnknown* reference) { reference->Release(); }
  using Reference = platform::Owned<IUnknown*, &ShellHold::Let>;

  // The process's goes last: letting it go may let Explorer exit.
  Reference process_;
  Reference thread_;
};

}  // namespace fernstow::ui
