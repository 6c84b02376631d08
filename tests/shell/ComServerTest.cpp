// The module's COM server through its exports and its class factory: what it hands out, what it
// refuses, and when it may be unloaded.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include "Identity.h"
#include "Module.h"

namespace fernstow::test {
namespace {

using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

// An outer object that counts what its aggregated handler hands on to it.
class Outer : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    ++queries;
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  ULONG refs = 1;
  int queries = 0;
};

class ComServer : public testing::Test {
 protected:
  // The factory as COM hands it out, from the registered module.
  void SetUp() override {
    ASSERT_EQ(CoGetClassObject(shell::kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory_.out()), S_OK);
  }
  static GetClassObject Export() {
    return reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"Fernstow.dll"), "DllGetClassObject")));
  }

  ApartmentThread apartment_;
  ComPtr<IClassFactory> factory_;
};

TEST_F(ComServer, HandsOutItsFactoryForItsOwnClassAndInterfacesOnly) {
  void* out = this;
  EXPECT_EQ(Export()(IID_IUnknown, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  out = this;
  EXPECT_EQ(Export()(shell::kClsid, IID_IContextMenu, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(Export()(shell::kClsid, IID_IUnknown, unknown.out()), S_OK);
}

TEST_F(ComServer, AggregatesOnlyThroughIUnknown) {
  Outer outer;
  void* out = this;
  EXPECT_EQ(factory_->CreateInstance(&outer, IID_IContextMenu, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);

  IUnknown* inner = nullptr;
  ASSERT_EQ(factory_->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
  // The handler's interfaces count on the outer object and ask it for other interfaces.
  IContextMenu* menu = nullptr;
  ASSERT_EQ(inner->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
  EXPECT_EQ(outer.refs, 2u);
  void* other = nullptr;
  menu->QueryInterface(IID_IShellExtInit, &other);
  EXPECT_EQ(outer.queries, 1);
  EXPECT_EQ(other, nullptr);
  menu->Release();
  EXPECT_EQ(outer.refs, 1u);
  EXPECT_EQ(inner->Release(), 0u) << "the outer object holds the inner one alone";
}

TEST_F(ComServer, AnswersForItsOwnInterfacesOnly) {
  ComPtr<IContextMenu> menu;
  ASSERT_EQ(factory_->CreateInstance(nullptr, IID_IContextMenu, menu.out()), S_OK);
  ComPtr<IShellExtInit> init;
  EXPECT_EQ(menu->QueryInterface(IID_IShellExtInit, init.out()), S_OK);
  void* none = this;
  EXPECT_EQ(menu->QueryInterface(IID_IDataObject, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  ComPtr<ISupportErrorInfo> errors;
  ASSERT_EQ(menu->QueryInterface(IID_ISupportErrorInfo, errors.out()), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IContextMenu), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IShellExtInit), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IUnknown), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ISupportErrorInfo), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDataObject), S_FALSE);
}

// The module stays while anything of it is held: a factory, a handler, a lock of the server.
TEST_F(ComServer, CanUnloadOnlyWhenNothingIsHeld) {
  EXPECT_EQ(ModuleCanUnloadNow(), S_FALSE) << "a factory reference";
  IContextMenu* menu = nullptr;
  ASSERT_EQ(factory_->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
  IClassFactory* factory = factory_.get();  // it lives as long as the module
  factory_.reset();
  EXPECT_EQ(ModuleCanUnloadNow(), S_FALSE) << "a handler";
  // COM holds the factory while the server is locked; the lock and that reference go together.
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  menu->Release();
  EXPECT_EQ(ModuleCanUnloadNow(), S_FALSE) << "a lock";
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace fernstow::test
