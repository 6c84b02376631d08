// The Recycle Bin through the shell's IFileOperation, which alone lets us watch each deletion:
// told to ask nothing, the shell deletes outright what the bin cannot hold (a file larger than
// the bin, a bin full or turned off by policy, a drive without one), so a progress sink refuses
// every deletion that will not recycle, and the file stays. Wine (8.0) has IFileOperation only as
// a stub that answers E_NOTIMPL, and there is no fallback: its SHFileOperationW, the one other
// way, offers to delete outright what its trash cannot take (and told to ask nothing, deletes it),
// as Windows' does. Under Wine the file stays and is reported as one the trash could not take.
#include "../Trash.h"

#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>  // FOF_*
#include <shobjidl.h>

#include "../SystemError.h"
#include "ComApartment.h"
#include "ComPtr.h"
#include "RecycleOnly.h"
#include "ThrowResult.h"
#include "WinString.h"
#include "lang/English.h"

namespace platform {
namespace {

// Watches the operation's deletions and lets through only those that recycle.
class RecycleOnlySink final : public IFileOperationProgressSink {
 public:
  bool Refused() const { return refused_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IFileOperationProgressSink) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IFileOperationProgressSink*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
    const HRESULT answer = RecycleOnly(flags);
    if (FAILED(answer)) refused_ = true;
    return answer;
  }

  HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT, IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

 private:
  LONG references_ = 1;
  bool refused_ = false;
};

// The sink's place in the operation, given up when its owner goes.
class Advised {
 public:
  Advised(IFileOperation* operation, IFileOperationProgressSink* sink, const std::string& path)
      : operation_(operation) {
    if (const HRESULT result = operation->Advise(sink, &cookie_); FAILED(result)) ThrowResult(path, result);
  }
  ~Advised() { operation_->Unadvise(cookie_); }
  Advised(const Advised&) = delete;
  Advised& operator=(const Advised&) = delete;

 private:
  IFileOperation* operation_;
  DWORD cookie_ = 0;
};

}  // namespace

void MoveToTrash(const std::string& path) {
  const ComApartment apartment;
  ComPtr<IShellItem> item;
  if (const HRESULT result = SHCreateItemFromParsingName(Wide(path).c_str(), nullptr, IID_IShellItem, item.out());
      FAILED(result))
    ThrowResult(path, result);
  ComPtr<IFileOperation> operation;
  if (const HRESULT result =
          CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation, operation.out());
      FAILED(result))
    ThrowResult(path, result);
  if (const HRESULT result = operation->SetOperationFlags(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NO_UI);
      FAILED(result))
    ThrowResult(path, result);

  const ComPtr<RecycleOnlySink> sink(new RecycleOnlySink);
  const Advised advised(operation.get(), sink.get(), path);
  if (const HRESULT result = operation->DeleteItem(item.get(), nullptr); FAILED(result)) ThrowResult(path, result);
  const HRESULT performed = operation->PerformOperations();
  if (sink->Refused()) throw SystemError(path + ": " + fernstow::en::kRecycleBinWouldDelete, ERROR_CANCELLED);
  if (FAILED(performed)) ThrowResult(path, performed);
  BOOL aborted = FALSE;
  if (const HRESULT result = operation->GetAnyOperationsAborted(&aborted); FAILED(result)) ThrowResult(path, result);
  if (aborted) ThrowResult(path, HRESULT_FROM_WIN32(ERROR_CANCELLED));
}

}  // namespace platform
