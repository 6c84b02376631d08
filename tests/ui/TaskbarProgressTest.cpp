// The task bar button's progress: asked of the shell's task bar list on a thread with COM, as the
// progress window's thread in Explorer has; where the system has no task bar list, the window goes
// on without it. The task bar list here is the test's own, registered for the system's class in
// this process: it notes what it is asked, which the system's shows to the eye alone.
#include <windows.h>

#include <objbase.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/TaskbarProgress.h"

namespace fernstow::test {
namespace {

using ui::TaskbarProgress;

// A top-level window of the calling thread, for the task bar to show a button of.
struct Window {
  HWND window = CreateWindowExW(0, L"STATIC", L"Fernstow", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
  ~Window() { DestroyWindow(window); }
};

// A task bar list that notes each call of the progress, naming the window it was about.
class NotingTaskbar : public ITaskbarList3 {
 public:
  NotingTaskbar(HWND window, HRESULT init) : window_(window), init_(init) {}

  std::vector<std::string> calls;
  LONG references = 0;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    const bool ours = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ITaskbarList) ||
                      IsEqualIID(iid, IID_ITaskbarList2) || IsEqualIID(iid, IID_ITaskbarList3);
    *out = ours ? static_cast<ITaskbarList3*>(this) : nullptr;
    if (!ours) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&references)); }

  STDMETHODIMP HrInit() override {
    calls.push_back("HrInit");
    return init_;
  }
  STDMETHODIMP SetProgressValue(HWND window, ULONGLONG done, ULONGLONG total) override {
    calls.push_back(About(window) + "value " + std::to_string(done) + " of " + std::to_string(total));
    return S_OK;
  }
  STDMETHODIMP SetProgressState(HWND window, TBPFLAG state) override {
    const char* name = state == TBPF_NOPROGRESS      ? "none"
                       : state == TBPF_INDETERMINATE ? "indeterminate"
                       : state == TBPF_NORMAL        ? "normal"
                       : state == TBPF_ERROR         ? "error"
                       : state == TBPF_PAUSED        ? "paused"
                                                     : "unknown";
    calls.push_back(About(window) + "state " + name);
    return S_OK;
  }

  // What the progress never asks for.
  STDMETHODIMP AddTab(HWND) override { return Unasked("AddTab"); }
  STDMETHODIMP DeleteTab(HWND) override { return Unasked("DeleteTab"); }
  STDMETHODIMP ActivateTab(HWND) override { return Unasked("ActivateTab"); }
  STDMETHODIMP SetActiveAlt(HWND) override { return Unasked("SetActiveAlt"); }
  STDMETHODIMP MarkFullscreenWindow(HWND, BOOL) override { return Unasked("MarkFullscreenWindow"); }
  STDMETHODIMP RegisterTab(HWND, HWND) override { return Unasked("RegisterTab"); }
  STDMETHODIMP UnregisterTab(HWND) override { return Unasked("UnregisterTab"); }
  STDMETHODIMP SetTabOrder(HWND, HWND) override { return Unasked("SetTabOrder"); }
  STDMETHODIMP SetTabActive(HWND, HWND, DWORD) override { return Unasked("SetTabActive"); }
  STDMETHODIMP ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return Unasked("ThumbBarAddButtons"); }
  STDMETHODIMP ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override { return Unasked("ThumbBarUpdateButtons"); }
  STDMETHODIMP ThumbBarSetImageList(HWND, HIMAGELIST) override { return Unasked("ThumbBarSetImageList"); }
  STDMETHODIMP SetOverlayIcon(HWND, HICON, LPCWSTR) override { return Unasked("SetOverlayIcon"); }
  STDMETHODIMP SetThumbnailTooltip(HWND, LPCWSTR) override { return Unasked("SetThumbnailTooltip"); }
  STDMETHODIMP SetThumbnailClip(HWND, RECT*) override { return Unasked("SetThumbnailClip"); }

 private:
  std::string About(HWND window) const { return window == window_ ? "" : "another window's "; }
  HRESULT Unasked(const char* method) {
    calls.push_back(method);
    return E_NOTIMPL;
  }

  HWND window_;
  HRESULT init_;
};

// Hands out the noting task bar list wherever this process asks for the system's, while it lives.
class Registration : public IClassFactory {
 public:
  explicit Registration(NotingTaskbar& taskbar) : taskbar_(taskbar) {
    registered_ = CoRegisterClassObject(CLSID_TaskbarList, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  }
  ~Registration() {
    if (SUCCEEDED(registered_)) CoRevokeClassObject(cookie_);
  }
  HRESULT Registered() const { return registered_; }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    const bool ours = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory);
    *out = ours ? static_cast<IClassFactory*>(this) : nullptr;
    return ours ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    return outer ? CLASS_E_NOAGGREGATION : taskbar_.QueryInterface(iid, out);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  NotingTaskbar& taskbar_;
  HRESULT registered_;
  DWORD cookie_ = 0;
};

class TaskbarProgressTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }

  Window shown_;
};

// Every state the progress window asks for, from the walk to a failure, reaches the button of
// its own window; the task bar list is let go with the progress.
TEST_F(TaskbarProgressTest, EachStateReachesTheWindowsButton) {
  NotingTaskbar taskbar(shown_.window, S_OK);
  Registration registration(taskbar);
  ASSERT_EQ(registration.Registered(), S_OK);
  {
    TaskbarProgress progress(shown_.window);
    EXPECT_TRUE(progress.Available());
    progress.Show(0, 0);
    progress.Show(1, 20000);
    progress.Show(20000, 20000);
    progress.Failed();
  }
  EXPECT_EQ(taskbar.calls,
            (std::vector<std::string>{"HrInit", "state indeterminate", "state normal", "value 1 of 20000",
                                      "state normal", "value 20000 of 20000", "state error"}));
  EXPECT_EQ(taskbar.references, 0);
}

// A task bar list that cannot start (no task bar runs) is let go at once; the progress asks it
// nothing more.
TEST_F(TaskbarProgressTest, ATaskbarThatCannotStartIsLetGo) {
  NotingTaskbar taskbar(shown_.window, E_FAIL);
  Registration registration(taskbar);
  ASSERT_EQ(registration.Registered(), S_OK);
  TaskbarProgress progress(shown_.window);
  EXPECT_FALSE(progress.Available());
  progress.Show(1, 2);
  progress.Failed();
  EXPECT_EQ(taskbar.calls, std::vector<std::string>{"HrInit"});
  EXPECT_EQ(taskbar.references, 0);
}

}  // namespace
}  // namespace fernstow::test
