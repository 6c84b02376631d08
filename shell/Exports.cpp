// The module's exports, and the server and factory made when the module is loaded.
#include <windows.h>

#include <cwchar>

#include "ComObjectFactory.h"
#include "ComServer.h"
#include "Guarded.h"
#include "Registration.h"

namespace {

using namespace fernstow::shell;

TContextMenuFactory factory;

// DllInstall's argument "user" installs for the current user alone, under HKCU\Software\Classes.
bool ForUser(LPCWSTR argument) { return argument && _wcsicmp(argument, L"user") == 0; }

// Registration succeeds whole or reports E_FAIL, whatever stopped it.
HRESULT UpdateRegistration(const RegistryRoot& root, bool registering) {
  const HRESULT result = Guarded([&] {
    TComServer::Instance().UpdateRegistration(root, registering);
    return S_OK;
  });
  return FAILED(result) ? E_FAIL : result;
}

}  // namespace

extern "C" {

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return Guarded([&] {
    if (!out) return E_POINTER;
    *out = nullptr;
    TComObjectFactory* found = TComServer::Instance().FindFactory(clsid);
    if (!found) return CLASS_E_CLASSNOTAVAILABLE;
    return found->QueryInterface(iid, out);
  });
}

STDAPI DllCanUnloadNow() { return TComServer::Instance().CanUnload() ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() { return UpdateRegistration(kMachineClasses, true); }

STDAPI DllUnregisterServer() { return UpdateRegistration(kMachineClasses, false); }

STDAPI DllInstall(BOOL install, LPCWSTR argument) {
  return ForUser(argument) ? UpdateRegistration(kUserClasses, install != FALSE) : E_INVALIDARG;
}

}  // extern "C"
