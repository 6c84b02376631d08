#include "ShellSelection.h"

#include <shlobj.h>

#include <memory>

#include "platform/Error.h"
#include "platform/win32/WinString.h"

namespace fernstow::menuhost {
namespace {

struct PidlFree {
  void operator()(ITEMIDLIST* pidl) const { CoTaskMemFree(pidl); }
};
using Pidl = std::unique_ptr<ITEMIDLIST, PidlFree>;

Pidl Parse(const std::wstring& path) {
  PIDLIST_ABSOLUTE pidl = nullptr;
  if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &pidl, 0, nullptr)))
    throw Error("The shell knows no item " + platform::Narrow(path));
  return Pidl(pidl);
}

Pidl ParentOf(const ITEMIDLIST* item) {
  Pidl parent(ILClone(item));
  ILRemoveLastID(parent.get());
  return parent;
}

bool OneParent(const std::vector<Pidl>& items) {
  const Pidl first = ParentOf(items[0].get());
  for (const Pidl& item : items)
    if (!ILIsEqual(ParentOf(item.get()).get(), first.get())) return false;
  return true;
}

// Items of one folder come from that folder's GetUIObjectOf, as Explorer's view makes them.
IDataObject* FromTheirFolder(const std::vector<Pidl>& items) {
  IShellFolder* parent = nullptr;
  if (FAILED(SHBindToParent(items[0].get(), IID_IShellFolder, reinterpret_cast<void**>(&parent), nullptr)))
    throw Error("The shell cannot open the selection's folder");
  std::vector<PCUITEMID_CHILD> children;
  for (const Pidl& item : items) children.push_back(ILFindLastID(item.get()));
  IDataObject* data = nullptr;
  const HRESULT result = parent->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(),
                                               IID_IDataObject, nullptr, reinterpret_cast<void**>(&data));
  parent->Release();
  return SUCCEEDED(result) ? data : nullptr;
}

// Items of several folders, as search results select them: a data object of their full lists.
IDataObject* FromTheirItems(const std::vector<Pidl>& items) {
  std::vector<PCUITEMID_CHILD> absolute;
  for (const Pidl& item : items) absolute.push_back(reinterpret_cast<PCUITEMID_CHILD>(item.get()));
  IDataObject* data = nullptr;
  const HRESULT result = SHCreateDataObject(nullptr, static_cast<UINT>(absolute.size()), absolute.data(), nullptr,
                                            IID_IDataObject, reinterpret_cast<void**>(&data));
  return SUCCEEDED(result) ? data : nullptr;
}

}  // namespace

IDataObject* SelectionDataObject(const std::vector<std::wstring>& paths) {
  std::vector<Pidl> items;
  for (const std::wstring& path : paths) items.push_back(Parse(path));
  IDataObject* data = OneParent(items) ? FromTheirFolder(items) : FromTheirItems(items);
  if (!data) throw Error("The shell gives no data object for the selection");
  return data;
}

}  // namespace fernstow::menuhost
