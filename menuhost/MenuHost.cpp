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

#include "MenuItems.h"
#include "RegisteredHandler.h"
#include "ShellSelection.h"
#include "platform/Error.h"
#include "platform/win32/WinString.h"

namespace {

using fernstow::Error;

constexpr UINT kFirstId = 1;

template <typename T>
struct Released {
  T* object = nullptr;
  ~Released() {
    if (object) object->Release();
  }
};

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

void PrintItems(HMENU menu) {
  for (const fernstow::menuhost::MenuEntry& item : fernstow::menuhost::ReadMenu(menu))
    std::printf("%u\t%s\n", item.id - kFirstId, platform::Narrow(item.caption).c_str());
  std::fflush(stdout);
}

// The offset the user picks from the popup; -1 when none.
int Pick(HMENU menu) {
  const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(owner);
  POINT at{};
  GetCursorPos(&at);
  const UINT id = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, owner, nullptr);
  DestroyWindow(owner);
  return id == 0 ? -1 : static_cast<int>(id - kFirstId);
}

// Messages go through until the module could unload: every window of it has closed.
void WaitForTheModule() {
  const HMODULE module = GetModuleHandleW(L"Fernstow.dll");
  using CanUnloadNow = HRESULT(WINAPI*)();
  const auto canUnload =
      module ? reinterpret_cast<CanUnloadNow>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow"))) : nullptr;
  while (canUnload && canUnload() != S_OK) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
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

int Run(const std::vector<std::wstring>& args) {
  const std::optional<Arguments> parsed = Parse(args);
  if (!parsed) {
    std::fputs("usage: fernstow-menu [--pick N] FOLDER...\n", stderr);
    return 2;
  }
  int pick = parsed->pick;
  const std::vector<std::wstring>& folders = parsed->folders;
  HRESULT invoked = S_OK;
  {
    Released<IContextMenu> menu{fernstow::menuhost::CreateRegisteredHandler()};
    Released<IShellExtInit> init;
    Released<IDataObject> data{fernstow::menuhost::SelectionDataObject(folders)};
    if (FAILED(menu.object->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init.object))) ||
        FAILED(init.object->Initialize(nullptr, data.object, nullptr)))
      throw Error("The handler does not take the selection");
    const HMENU popup = CreatePopupMenu();
    menu.object->QueryContextMenu(popup, 0, kFirstId, 0x7FFF, CMF_NORMAL);
    PrintItems(popup);
    if (pick < 0) pick = Pick(popup);
    DestroyMenu(popup);
    if (pick < 0) return 0;
    CMINVOKECOMMANDINFO command{};
    command.cbSize = sizeof command;
    command.lpVerb = MAKEINTRESOURCEA(pick);
    command.nShow = SW_SHOWNORMAL;
    invoked = menu.object->InvokeCommand(&command);
  }  // the handler goes, as Explorer lets it go once the command is given
  WaitForTheModule();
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
