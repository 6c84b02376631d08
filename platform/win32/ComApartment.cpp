#include "ComApartment.h"

#include <objbase.h>

#include "ThrowResult.h"

namespace platform {

ComApartment::ComApartment() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // A thread already in the multithreaded apartment keeps it; that one is not ours to leave.
  if (result == RPC_E_CHANGED_MODE) return;
  if (FAILED(result)) ThrowResult("COM", result);
  joined_ = true;
}

ComApartment::~ComApartment() {
  if (joined_) CoUninitialize();
}

}  // namespace platform
