#include "ShellHold.h"

#include <shlobj.h>
#include <shlwapi.h>

namespace fernstow::ui {
namespace {

// A reference the host hands out, or none: a host that sets none is no failure.
template <typename Get>
IUnknown* Taken(Get get) {
  IUnknown* reference = nullptr;
  return SUCCEEDED(get(&reference)) ? reference : nullptr;
}

}  // namespace

ShellHold::ShellHold() : process_(Taken(&SHGetInstanceExplorer)), thread_(Taken(&SHGetThreadRef)) {}

}  // namespace fernstow::ui
