#pragma once
// The context-menu handler: the shell hands it the selected folders, it offers the settings item
// and the backup items with their archive names, and runs the one the user picks.
#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "ComObject.h"
#include "core/BackupMenu.h"
#include "settings/Cfg.h"

namespace fernstow::shell {

class TZamFernly : public TComObject, public IContextMenu, public IShellExtInit {
 public:
  TZamFernly(TComObjectFactory& factory, IUnknown* outer) : TComObject(factory, outer) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return DelegatingQueryInterface(iid, out); }
  STDMETHODIMP_(ULONG) AddRef() override { return DelegatingAddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return DelegatingRelease(); }

  STDMETHODIMP QueryContextMenu(HMENU menu, UINT index, UINT firstId, UINT lastId, UINT flags) override;
  STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* info) override;
  STDMETHODIMP GetCommandString(UINT_PTR command, UINT kind, UINT* reserved, CHAR* name, UINT size) override;
  STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY progId) override;

 protected:
  void* FindInterface(REFIID iid) override;

 private:
  std::vector<std::string> Folders;  // full paths, in the shell's order
  int FolderCount = 0;
  BackupMenu menu_;  // the items offered, with HereName and BackupName
  TCfg cfg_ = DefaultCfg();  // this handler's own copy: menus open on several threads at once
};

}  // namespace fernstow::shell
