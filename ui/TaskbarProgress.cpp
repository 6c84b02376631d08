#include "TaskbarProgress.h"

namespace fernstow::ui {

TaskbarProgress::TaskbarProgress(HWND window) : window_(window) {
  ITaskbarList3* taskbar = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(&taskbar))))
    return;
  if (FAILED(taskbar->HrInit())) {
    taskbar->Release();
    return;
  }
  taskbar_ = taskbar;
}

TaskbarProgress::~TaskbarProgress() {
  if (taskbar_) taskbar_->Release();
}

// Until the walk has counted the files, the button shows that work goes on, not how far.
void TaskbarProgress::Show(std::size_t done, std::size_t total) {
  if (!taskbar_) return;
  if (total == 0) {
    taskbar_->SetProgressState(window_, TBPF_INDETERMINATE);
    return;
  }
  taskbar_->SetProgressState(window_, TBPF_NORMAL);
  taskbar_->SetProgressValue(window_, done, total);
}

void TaskbarProgress::Failed() {
  if (taskbar_) taskbar_->SetProgressState(window_, TBPF_ERROR);
}

}  // namespace fernstow::ui
