#include "FernlyUnit.h"

#include <shellapi.h>

#include "Guarded.h"
#include "core/ArchiveNaming.h"
#include "platform/win32/WinString.h"
#include "settings/Settings.h"
#include "ui/FormSetup.h"
#include "ui/FormZip.h"

namespace fernstow::shell {
namespace {

// The drop list's paths at their full length.
std::vector<std::string> DroppedPaths(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    paths.push_back(platform::Narrow(path));
  }
  return paths;
}

// The medium of a data object, released on every way out.
struct Medium {
  STGMEDIUM medium{};
  ~Medium() { ReleaseStgMedium(&medium); }
};

void InsertItem(HMENU menu, UINT position, UINT id, const std::string& caption) {
  std::wstring text = platform::Wide(caption);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
  item.fType = MFT_STRING;
  item.wID = id;
  item.dwTypeData = text.data();
  InsertMenuItemW(menu, position, TRUE, &item);
}

}  // namespace

void* TZamFernly::FindInterface(REFIID iid) {
  if (IsEqualIID(iid, IID_IContextMenu)) return static_cast<IContextMenu*>(this);
  if (IsEqualIID(iid, IID_IShellExtInit)) return static_cast<IShellExtInit*>(this);
  return nullptr;
}

HRESULT TZamFernly::Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY) {
  return Guarded([&] {
    FolderCount = 0;
    if (!data) return E_INVALIDARG;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    Medium held;
    if (FAILED(data->GetData(&format, &held.medium))) return E_FAIL;
    std::vector<std::string> paths = DroppedPaths(static_cast<HDROP>(held.medium.hGlobal));
    FolderCount = static_cast<int>(paths.size());
    if (!paths.empty()) Folders = std::move(paths);
    return S_OK;
  });
}

// A double-click asks for the default item only: this handler has none, and opening a folder
// must not wait for the settings file or for archive names looked up on a network folder.
HRESULT TZamFernly::QueryContextMenu(HMENU menu, UINT index, UINT firstId, UINT, UINT flags) {
  return Guarded([&] {
    if (flags & CMF_DEFAULTONLY) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    LoadSettings(cfg_);
    menu_ = BuildMenu(FolderCount > 0 ? Folders : std::vector<std::string>{}, cfg_, TodayText());
    UINT position = index;
    for (const MenuItem& item : menu_.items) InsertItem(menu, position++, firstId + item.offset, item.caption);
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(menu_.items.size()));
  });
}

HRESULT TZamFernly::InvokeCommand(CMINVOKECOMMANDINFO* info) {
  return Guarded([&] {
    if (!info || !IS_INTRESOURCE(info->lpVerb)) return E_FAIL;  // a verb named by a string
    const int offset = LOWORD(info->lpVerb);
    if (offset == kSettingsItem) {
      // Explorer's window owns the dialog when it is of this thread; an owner of another thread
      // would tie the two threads' input together.
      const bool ours = info->hwnd && GetWindowThreadProcessId(info->hwnd, nullptr) == GetCurrentThreadId();
      ui::TFormSetup::ShowModal(ours ? info->hwnd : nullptr);
      return S_OK;
    }
    LoadSettings(cfg_);
    const auto target = CommandTarget(offset, Folders, menu_, cfg_);
    if (!target) return E_FAIL;
    ui::TFormZip::Start(target->zipFile, target->baseDir, Folders, cfg_);
    return S_OK;
  });
}

// No help texts and no verbs: a kind that asks for a string gets an empty one, so the shell
// never reads what the buffer held before.
HRESULT TZamFernly::GetCommandString(UINT_PTR, UINT kind, UINT*, CHAR* name, UINT size) {
  if (!name || size == 0) return S_OK;
  if (kind == GCS_VERBA || kind == GCS_HELPTEXTA) name[0] = '\0';
  if (kind == GCS_VERBW || kind == GCS_HELPTEXTW) reinterpret_cast<wchar_t*>(name)[0] = L'\0';
  return S_OK;
}

}  // namespace fernstow::shell
