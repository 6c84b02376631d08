#pragma once
// The registered handler as Explorer drives it for one opening of a context menu: created through
// COM, handed the shell's own data object for the selected folders, asked for its items and told
// which one the user picked.
#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "MenuItems.h"
#include "Module.h"

namespace fernstow::test {

inline constexpr UINT kFirstId = 100;

struct BuiltMenu {
  HRESULT result;
  std::vector<menuhost::MenuEntry> items;
};

class ShellMenu {
 public:
  // Creates the handler; Initialize hands it the selection.
  ShellMenu();
  HRESULT Initialize(IDataObject* data);
  HRESULT Select(const std::vector<std::string>& folders);
  BuiltMenu Build(UINT flags = CMF_NORMAL);
  // The command as Explorer gives it, from its window `owner`.
  HRESULT Invoke(LPCSTR verb, HWND owner = nullptr);
  HRESULT InvokeOffset(int offset, HWND owner = nullptr) { return Invoke(MAKEINTRESOURCEA(offset), owner); }
  IContextMenu* Handler() const { return menu_.get(); }
  // Lets the handler go, as Explorer does once the command is given.
  void Release();

 private:
  ComPtr<IContextMenu> menu_;
};

}  // namespace fernstow::test
