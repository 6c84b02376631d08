#pragma once
// The class factory of one COM class of the module, and the registry entries of that class.
#include <windows.h>

#include <ole2.h>

#include <string>

namespace fernstow::shell {

class TComObject;
struct RegistryRoot;

class TComObjectFactory : public IClassFactory {
 public:
  TComObjectFactory(REFCLSID clsid, std::wstring className, std::wstring description);
  virtual ~TComObjectFactory() = default;

  REFCLSID ClassId() const { return clsid_; }
  // "Fernstow.ZamFernhold": the module's name and the class name.
  std::wstring ProgId() const;
  // The class identifier in registry text form: 38 characters with braces.
  std::wstring ClassIdText() const;

  // Writes (true) or removes (false) the class's entries under `root`.
  virtual void UpdateRegistration(const RegistryRoot& root, bool registering);

  // Reference counting moves the server's FactoryRefs only: the factory lives as long as the module.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 protected:
  virtual TComObject* CreateComObject(IUnknown* outer) = 0;

 private:
  CLSID clsid_;
  std::wstring className_;
  std::wstring description_;
};

// The factory of the context-menu handler, which also makes the shell use it for folders.
class TContextMenuFactory : public TComObjectFactory {
 public:
  TContextMenuFactory();
  void UpdateRegistration(const RegistryRoot& root, bool registering) override;

 protected:
  TComObject* CreateComObject(IUnknown* outer) override;
};

}  // namespace fernstow::shell
