#include "ThemedScope.h"

namespace fernstow::ui {
namespace {

// The manifest of a module that is not the process's executable has resource identifier 2.
constexpr WORD kModuleManifest = 2;

// The module's activation context, made once and given back when the module is unloaded.
class ModuleContext {
 public:
  ModuleContext() {
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.hModule = ThisInstance();
    request.lpResourceName = MAKEINTRESOURCEW(kModuleManifest);
    handle_ = CreateActCtxW(&request);
  }
  ~ModuleContext() {
    if (handle_ != INVALID_HANDLE_VALUE) ReleaseActCtx(handle_);
  }
  ModuleContext(const ModuleContext&) = delete;
  ModuleContext& operator=(const ModuleContext&) = delete;
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_;
};

HANDLE TheModuleContext() {
  static const ModuleContext context;
  return context.Handle();
}

}  // namespace

HINSTANCE ThisInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisInstance), &module);
  return module;
}

// Without a manifest of its own (a test program), the windows look as the process's do.
ThemedScope::ThemedScope() {
  const HANDLE context = TheModuleContext();
  active_ = context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie_);
}

ThemedScope::~ThemedScope() {
  if (active_) DeactivateActCtx(0, cookie_);
}

}  // namespace fernstow::ui
