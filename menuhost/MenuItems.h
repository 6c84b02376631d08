#pragma once
// A menu's items as the user sees them, read back from the menu itself.
#include <windows.h>

#include <string>
#include <vector>

namespace fernstow::menuhost {

struct MenuEntry {
  UINT id;
  std::wstring caption;
};

std::vector<MenuEntry> ReadMenu(HMENU menu);

}  // namespace fernstow::menuhost
