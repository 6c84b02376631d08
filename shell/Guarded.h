#pragma once
// Nothing but an HRESULT leaves the module: every export and COM method runs its work through
// Guarded, which turns what the engine or a window throws into a result for the caller.
#include <windows.h>

#include <ole2.h>

#include <exception>
#include <new>

#include "platform/Error.h"

namespace fernstow::shell {

template <typename Work>
HRESULT Guarded(Work&& work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const Error&) {
    return E_FAIL;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace fernstow::shell
