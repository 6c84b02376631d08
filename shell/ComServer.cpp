/*
 * Holds the module-wide counts that decide unloading and the list of class factories, guarded by
 * an SRW lock. Lookups take it shared, while adding a factory and registration take it exclusive.
 * It also finds the module's own file path and base name for registration.
 */
#include "ComServer.h"

#include <algorithm>

#include "ComObjectFactory.h"
#include "platform/Error.h"
#include "ui/LiveWindows.h"
#include "ui/ThemedScope.h"

namespace fernstow::shell {
namespace {

// Read and write locks that are released on every way out.
struct SharedLock {
  SRWLOCK& lock;
  explicit SharedLock(SRWLOCK& l) : lock(l) { AcquireSRWLockShared(&lock); }
  ~SharedLock() { ReleaseSRWLockShared(&lock); }
};
struct ExclusiveLock {
  SRWLOCK& lock;
  explicit ExclusiveLock(SRWLOCK& l) : lock(l) { AcquireSRWLockExclusive(&lock); }
  ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock); }
};

}  // namespace

TComServer& TComServer::Instance() {
  static TComServer server;
  return server;
}

// A progress window may outlive every handler: the module stays while one is open.
bool TComServer::CanUnload() const { return LiveObjects == 0 && FactoryRefs == 0 && ui::LiveWindows() == 0; }

void TComServer::AddFactory(TComObjectFactory* factory) {
  ExclusiveLock write(lock_);
  // Inserting at the front keeps the list newest first, which is the order in which registration
  // visits the factories.
  factories_.insert(factories_.begin(), factory);
}

TComObjectFactory* TComServer::FindFactory(REFCLSID clsid) {
  SharedLock read(lock_);
  // The first match wins, so with two factories of one class the newer one is returned.
  const auto found = std::find_if(factories_.begin(), factories_.end(),
                                  [&](TComObjectFactory* f) { return IsEqualGUID(f->ClassId(), clsid); });
  return found == factories_.end() ? nullptr : *found;
}

void TComServer::UpdateRegistration(const RegistryRoot& root, bool registering) {
  // The exclusive lock is held for the whole registry pass, so a concurrent FindFactory waits
  // until it ends.
  ExclusiveLock write(lock_);
  for (TComObjectFactory* factory : factories_) factory->UpdateRegistration(root, registering);
}

std::wstring TComServer::ModulePath() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(ui::ThisInstance(), path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) throw Error("The module's own path cannot be read");
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    // A result that fills the whole buffer may be cut, so the buffer doubles, for example from 260
    // to 520, and the read is tried again.
    path.resize(path.size() * 2);
  }
  const DWORD need = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (need == 0) return path;
  std::wstring longPath(need, L'\0');
  // If the long form cannot be had, the path is returned as read.
  longPath.resize(GetLongPathNameW(path.c_str(), longPath.data(), need));
  return longPath;
}

std::wstring TComServer::ModuleBaseName() const {
  std::wstring name = ModulePath();
  // With no separator, npos + 1 wraps to 0 and keeps the whole name. With no dot, rfind's npos
  // keeps it too: "dir\\Name.dll" gives "Name".
  name = name.substr(name.find_last_of(L"\\/") + 1);
  return name.substr(0, name.rfind(L'.'));
}

}  // namespace fernstow::shell
