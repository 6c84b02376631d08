/*
 * Implements the class factory: it registers itself with the server, answers only for IUnknown and
 * IClassFactory, and builds each object through CreateComObject and then Construct. It also writes
 * or removes the registry keys of its class and ProgID. The context-menu factory adds the
 * Directory and Folder handler keys and the apartment threading model on top of the base entries.
 */
#include "ComObjectFactory.h"

#include <exception>
#include <memory>

#include "ComObject.h"
#include "ComServer.h"
#include "FernlyUnit.h"
#include "Guarded.h"
#include "Identity.h"
#include "Registration.h"
#include "lang/English.h"
#include "platform/win32/WinString.h"

namespace fernstow::shell {
namespace {

// The error of a construction that failed, as a box no window owns.
void ShowDaxError(const std::string& message) {
  std::wstring text = platform::Wide(message);
  // A period is added when the last character sorts above '.', such as a letter. Text ending in
  // '.', '!' or ',' is left as it is.
  if (!text.empty() && text.back() > L'.') text += L'.';
  MessageBoxW(nullptr, text.c_str(), platform::Wide(en::kDaxError).c_str(), MB_OK | MB_ICONHAND | MB_SETFOREGROUND);
}

// The path the shell loads the module from: a path with a space in its short (8.3) form.
std::wstring InprocServerPath(const std::wstring& path) {
  // A path without spaces, or one whose short form cannot be had, is used as given.
  if (path.find(L' ') == std::wstring::npos) return path;
  const DWORD need = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (need == 0) return path;
  std::wstring shortPath(need, L'\0');
  // The second call returns the length without the terminator, which trims the buffer sized by the
  // first call.
  shortPath.resize(GetShortPathNameW(path.c_str(), shortPath.data(), need));
  return shortPath;
}

}  // namespace

TComObjectFactory::TComObjectFactory(REFCLSID clsid, std::wstring className, std::wstring description)
    : clsid_(clsid), className_(std::move(className)), description_(std::move(description)) {
  TComServer::Instance().AddFactory(this);
}

std::wstring TComObjectFactory::ProgId() const { return TComServer::Instance().ModuleBaseName() + L"." + className_; }

std::wstring TComObjectFactory::ClassIdText() const {
  wchar_t* text = nullptr;
  // A failure is reported as std::bad_alloc, which Guarded turns into E_OUTOFMEMORY.
  if (FAILED(StringFromCLSID(clsid_, &text))) throw std::bad_alloc();
  std::wstring result = text;
  CoTaskMemFree(text);
  return result;
}

void TComObjectFactory::UpdateRegistration(const RegistryRoot& root, bool registering) {
  const std::wstring clsidKey = L"CLSID\\" + ClassIdText(), progId = ProgId();
  if (registering) {
    SetRegistryValue(root, clsidKey, L"", description_);
    SetRegistryValue(root, clsidKey + L"\\InprocServer32", L"", InprocServerPath(TComServer::Instance().ModulePath()));
    SetRegistryValue(root, progId, L"", description_);
    SetRegistryValue(root, progId + L"\\Clsid", L"", ClassIdText());
    SetRegistryValue(root, clsidKey + L"\\ProgID", L"", progId);
  } else {
    // Children go before their parents, because RegDeleteKeyW does not delete a key that still has
    // subkeys.
    DeleteRegistryKey(root, clsidKey + L"\\ProgID");
    DeleteRegistryKey(root, progId + L"\\Clsid");
    DeleteRegistryKey(root, progId);
    DeleteRegistryKey(root, clsidKey + L"\\InprocServer32");
    DeleteRegistryKey(root, clsidKey);
  }
}

HRESULT TComObjectFactory::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory) ? static_cast<IClassFactory*>(this) : nullptr;
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG TComObjectFactory::AddRef() { return static_cast<ULONG>(TComServer::Instance().FactoryAddRef()); }

ULONG TComObjectFactory::Release() { return static_cast<ULONG>(TComServer::Instance().FactoryRelease()); }

HRESULT TComObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // An object made inside an aggregate may be asked only for IUnknown, and that yields the inner
  // IUnknown.
  if (outer && !IsEqualIID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  return Guarded([&] {
    std::unique_ptr<TComObject> object;
    try {
      object.reset(CreateComObject(outer));
      object->Construct();
    } catch (const std::exception& error) {
      ShowDaxError(error.what());
      return E_UNEXPECTED;
    }
    const HRESULT result = object->ObjectQueryInterface(iid, out);
    // The first query holds the object from now on; one that found nothing leaves it to go.
    if (SUCCEEDED(result) || object->RefCount() != 0) object.release();
    return result;
  });
}

HRESULT TComObjectFactory::LockServer(BOOL lock) {
  const HRESULT result = CoLockObjectExternal(static_cast<IClassFactory*>(this), lock, TRUE);
  // Each lock counts as a live object, so CanUnload stays false until the matching unlock. The
  // count moves whatever CoLockObjectExternal returns.
  if (lock) TComServer::Instance().ObjectCreated();
  else TComServer::Instance().ObjectDestroyed();
  return result;
}

TContextMenuFactory::TContextMenuFactory() : TComObjectFactory(kClsid, kClassName, L"") {}

void TContextMenuFactory::UpdateRegistration(const RegistryRoot& root, bool registering) {
  TComObjectFactory::UpdateRegistration(root, registering);
  // The base entries come first, and on removal the base deletes the class keys before the handler
  // keys go.
  const std::wstring handler = std::wstring(L"\\ShellEx\\ContextMenuHandlers\\") + kHandlerName;
  if (registering) {
    SetRegistryValue(root, L"Directory" + handler, L"", ClassIdText());
    SetRegistryValue(root, L"Folder" + handler, L"", ClassIdText());
    // Removing InprocServer32 also removes this value, so the else branch has no step for it.
    SetRegistryValue(root, L"CLSID\\" + ClassIdText() + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
  } else {
    DeleteRegistryKey(root, L"Directory" + handler);
    DeleteRegistryKey(root, L"Folder" + handler);
  }
}

TComObject* TContextMenuFactory::CreateComObject(IUnknown* outer) { return new TZamFernly(*this, outer); }

}  // namespace fernstow::shell
