#include "ShellMenu.h"

#include "RegisteredHandler.h"
#include "ShellSelection.h"
#include "platform/win32/WinString.h"

namespace fernstow::test {

ShellMenu::ShellMenu() : menu_(menuhost::CreateRegisteredHandler()) {}

HRESULT ShellMenu::Initialize(IDataObject* data) {
  ComPtr<IShellExtInit> init;
  const HRESULT found = menu_->QueryInterface(IID_IShellExtInit, init.out());
  return FAILED(found) ? found : init->Initialize(nullptr, data, nullptr);
}

HRESULT ShellMenu::Select(const std::vector<std::string>& folders) {
  std::vector<std::wstring> paths;
  for (const std::string& folder : folders) paths.push_back(platform::Wide(folder));
  ComPtr<IDataObject> data(menuhost::SelectionDataObject(paths));
  return Initialize(data.get());
}

BuiltMenu ShellMenu::Build(UINT flags) {
  const HMENU popup = CreatePopupMenu();
  BuiltMenu built{menu_->QueryContextMenu(popup, 0, kFirstId, kFirstId + 0x100, flags), menuhost::ReadMenu(popup)};
  DestroyMenu(popup);
  return built;
}

HRESULT ShellMenu::Invoke(LPCSTR verb, HWND owner) {
  CMINVOKECOMMANDINFO command{};
  command.cbSize = sizeof command;
  command.hwnd = owner;
  command.lpVerb = verb;
  command.nShow = SW_SHOWNORMAL;
  return menu_->InvokeCommand(&command);
}

void ShellMenu::Release() { menu_.reset(); }

}  // namespace fernstow::test
