#pragma once
// The base of the module's COM objects: a reference count, the factory that made the object, and
// the controlling outer object when it is part of an aggregate. The class's own interfaces are
// looked up first, then IUnknown and ISupportErrorInfo. A derived class implements IUnknown's
// three methods once, by DelegatingQueryInterface, DelegatingAddRef and DelegatingRelease.
#include <windows.h>

#include <ole2.h>

namespace fernstow::shell {

class TComObjectFactory;

class TComObject : public ISupportErrorInfo {
 public:
  TComObject(TComObjectFactory& factory, IUnknown* outer);
  virtual ~TComObject();
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;

  // Runs the initialisation step, and leaves the count at 0 for the first query to raise.
  void Construct();
  LONG RefCount() const { return refCount_; }

  // The IUnknown of every interface of the object: the outer object's in an aggregate.
  HRESULT DelegatingQueryInterface(REFIID iid, void** out);
  ULONG DelegatingAddRef();
  ULONG DelegatingRelease();

  // The object's own IUnknown, which the outer object of an aggregate holds.
  HRESULT ObjectQueryInterface(REFIID iid, void** out);
  ULONG ObjectAddRef();
  ULONG ObjectRelease();

  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override;

 protected:
  // The class's own interface for `iid`, or nullptr.
  virtual void* FindInterface(REFIID iid) = 0;
  // Run inside construction; nothing here.
  virtual void Initialize() {}

 private:
  void* Lookup(REFIID iid);

  class Inner : public IUnknown {
   public:
    explicit Inner(TComObject& object) : object_(object) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return object_.ObjectQueryInterface(iid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return object_.ObjectAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return object_.ObjectRelease(); }

   private:
    TComObject& object_;
  };

  Inner inner_;
  volatile LONG refCount_ = 1;
  TComObjectFactory& factory_;
  IUnknown* outer_;
};

}  // namespace fernstow::shell
