#include "MenuItems.h"

namespace fernstow::menuhost {

std::vector<MenuEntry> ReadMenu(HMENU menu) {
  std::vector<MenuEntry> entries;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);  // the caption's length
    std::wstring caption(item.cch + 1, L'\0');
    item.dwTypeData = caption.data();
    item.cch = static_cast<UINT>(caption.size());
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
    caption.resize(item.cch);
    entries.push_back({item.wID, caption});
  }
  return entries;
}

}  // namespace fernstow::menuhost
