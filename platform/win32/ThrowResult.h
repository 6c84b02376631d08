#pragma once
#include <string>

namespace platform {

// Throws SystemError for a failed COM call's HRESULT, naming `what`: a Win32 error wrapped in it
// as that error (a missing file is of kind Missing), any other as the HRESULT itself.
[[noreturn]] void ThrowResult(const std::string& what, long result);

}  // namespace platform
