/*
 * Implements the reference counting shared by the module's COM objects and keeps the server's
 * live-object count, raising it on construction and lowering it on destruction. Queries and counts
 * go to the outer object when one aggregates this one, and otherwise to the object's own count,
 * which deletes the object at zero.
 */
#include "ComObject.h"

#include "ComServer.h"

namespace fernstow::shell {

TComObject::TComObject(TComObjectFactory& factory, IUnknown* outer) : inner_(*this), factory_(factory), outer_(outer) {
  TComServer::Instance().ObjectCreated();
}

TComObject::~TComObject() { TComServer::Instance().ObjectDestroyed(); }

void TComObject::Construct() {
  // The count starts at 1, so a release made inside Initialize cannot reach zero and delete the
  // object. The decrement then leaves 0, and the first query's AddRef makes it 1.
  Initialize();
  InterlockedDecrement(&refCount_);
}

HRESULT TComObject::DelegatingQueryInterface(REFIID iid, void** out) {
  return outer_ ? outer_->QueryInterface(iid, out) : ObjectQueryInterface(iid, out);
}

ULONG TComObject::DelegatingAddRef() { return outer_ ? outer_->AddRef() : ObjectAddRef(); }

ULONG TComObject::DelegatingRelease() { return outer_ ? outer_->Release() : ObjectRelease(); }

// The class's own interfaces first, then those of every object.
void* TComObject::Lookup(REFIID iid) {
  if (void* found = FindInterface(iid)) return found;
  if (IsEqualIID(iid, IID_IUnknown)) return static_cast<IUnknown*>(&inner_);
  if (IsEqualIID(iid, IID_ISupportErrorInfo)) return static_cast<ISupportErrorInfo*>(this);
  return nullptr;
}

HRESULT TComObject::ObjectQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  void* found = Lookup(iid);
  *out = found;
  if (!found) return E_NOINTERFACE;
  // The inner IUnknown raises this object's own count. Any other interface goes through the
  // derived class's delegating AddRef, which raises the outer object's count in an aggregate.
  static_cast<IUnknown*>(found)->AddRef();
  return S_OK;
}

ULONG TComObject::ObjectAddRef() { return static_cast<ULONG>(InterlockedIncrement(&refCount_)); }

ULONG TComObject::ObjectRelease() {
  const LONG left = InterlockedDecrement(&refCount_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT TComObject::InterfaceSupportsErrorInfo(REFIID iid) { return Lookup(iid) ? S_OK : S_FALSE; }

}  // namespace fernstow::shell
