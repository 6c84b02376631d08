#pragma once
// The module's COM server: what is alive, the class factories it offers, and what it knows of
// its own file.
#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

namespace fernstow::shell {

class TComObjectFactory;
struct RegistryRoot;

class TComServer {
 public:
  // The one server of the module, made when the module is loaded.
  static TComServer& Instance();

  // Live COM objects and server locks; outstanding references to factories.
  void ObjectCreated() { InterlockedIncrement(&LiveObjects); }
  void ObjectDestroyed() { InterlockedDecrement(&LiveObjects); }
  LONG FactoryAddRef() { return InterlockedIncrement(&FactoryRefs); }
  LONG FactoryRelease() { return InterlockedDecrement(&FactoryRefs); }
  // True while nothing of the module is in use: no object, lock, factory reference or window.
  bool CanUnload() const;

  void AddFactory(TComObjectFactory* factory);
  TComObjectFactory* FindFactory(REFCLSID clsid);
  // Writes (true) or removes (false) every factory's entries, in the list's order.
  void UpdateRegistration(const RegistryRoot& root, bool registering);

  // The module's file with every component in its long form, and its name without folder and
  // extension.
  std::wstring ModulePath() const;
  std::wstring ModuleBaseName() const;

  volatile LONG LiveObjects = 0;
  volatile LONG FactoryRefs = 0;

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;  // many readers or one writer over the factories
  std::vector<TComObjectFactory*> factories_;  // newest first
};

}  // namespace fernstow::shell
