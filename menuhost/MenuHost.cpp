// fernstow-menu FOLDER...: opens the context menu of the folders as Explorer does, through the
// registered handler and a data object of the shell's own; the user picks an item (or --pick N
// picks item N), and the host lets messages through until every window of the module has closed.
#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/ComPtr.h"
#include "MenuItems.h"
#include "ModuleLife.h"
#include "RegisteredHandler.h"
#include "ShellSelection.h"
#include "platform/Error.h"
#include "platform/win32/Owned.h"
#include "platform/win32/WinString.h"

namespace {

using fernstow::Error;
using namespace fernstow::menuhost;
using platform::ComPtr;

constexpr UINT kFirstId = 1;

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

void PrintItems(HMENU menu) {
  for (const MenuEntry& item : ReadMenu(menu))
    std::printf("%u\t%s\n", item.id - kFirstId, platform::Narrow(item.caption).c_str());
  std::fflush(stdout);
}

// The offset the user picks from the popup; -1 when none.
int Pick(HMENU menu) {
  const platform::Owned<HWND, &DestroyWindow> owner(
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
  SetForegroundWindow(owner.get());
  POINT at{};
  GetCursorPos(&at);
  const UINT id = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, owner.get(), nullptr);
  return id == 0 ? -1 : static_cast<int>(id - kFirstId);
}

// An item's offset as written, or -1.
int Offset(const std::wstring& text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of(L"0123456789") != std::wstring::npos) return -1;
  return std::stoi(text);
}

struct Arguments {
  int pick = -1;  // none: the user picks from the popup
  std::vector<std::wstring> folders;
};

std::optional<Arguments> Parse(const std::vector<std::wstring>& args) {
  Arguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != L"--pick") {
      parsed.folders.push_back(FullPath(args[i]));
      continue;
    }
    parsed.pick = i + 1 < args.size() ? Offset(args[++i]) : -1;
    if (parsed.pick < 0) return std::nullopt;
  }
  if (parsed.folders.empty()) return std::nullopt;
  return parsed;
}

// Opens the handler's menu for the folders as Explorer does, prints it, and gives the command
// picked (asking the user when `pick` is -1): InvokeCommand's result, or S_FALSE for none.
HRESULT OpenMenu(const std::vector<std::wstring>& folders, int& pick) {
  ComPtr<IContextMenu> menu(CreateRegisteredHandler());
  ComPtr<IShellExtInit> init;
  ComPtr<IDataObject> data(SelectionDataObject(folders));
  if (FAILED(menu->QueryInterface(IID_IShellExtInit, init.out())) || FAILED(init->Initialize(nullptr, data.get(), nullptr)))
    throw Error("The handler does not take the selection");
  const platform::Owned<HMENU, &DestroyMenu> popup(CreatePopupMenu());
  menu->QueryContextMenu(popup.get(), 0, kFirstId, 0x7FFF, CMF_NORMAL);
  PrintItems(popup.get());
  if (pick < 0) pick = Pick(popup.get());
  if (pick < 0) return S_FALSE;
  CMINVOKECOMMANDINFO command{};
  command.cbSize = sizeof command;
  command.lpVerb = MAKEINTRESOURCEA(pick);
  command.nShow = SW_SHOWNORMAL;
  return menu->InvokeCommand(&command);
}  // the handler goes, as Explorer lets it go once the command is given

int Run(const std::vector<std::wstring>& args) {
  const std::optional<Arguments> parsed = Parse(args);
  if (!parsed) {
    std::fputs("usage: fernstow-menu [--pick N] FOLDER...\n", stderr);
    return 2;
  }
  int pick = parsed->pick;
  const HRESULT invoked = OpenMenu(parsed->folders, pick);
  LetWindowsFinish();
  if (SUCCEEDED(invoked)) return 0;
  std::fprintf(stderr, "fernstow-menu: the handler refused item %d (HRESULT 0x%08lX)\n", pick,
               static_cast<unsigned long>(invoked));
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  int status = 1;
  try {
    status = Run(std::vector<std::wstring>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fernstow-menu: %s\n", error.what());
  }
  CoUninitialize();
  return status;
}
