#pragma once
// The progress window of one backup (uZip): a clock, the log of stored names and a bar for the
// file being compressed. It starts its job when it is first shown, runs it on its own thread,
// letting messages through at every breath, and frees itself when the job has ended.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "Form.h"
#include "LiveWindows.h"
#include "core/BackupJob.h"
#include "settings/Cfg.h"

namespace fernstow::ui {

class TFormZip : private Form {
 public:
  // Opens a window for the job and returns at once.
  static void Start(const std::string& zipFile, const std::string& baseDir, const std::vector<std::string>& folders,
                    const TCfg& cfg);
  // The window class, for whoever looks for the windows.
  static constexpr wchar_t kClassName[] = L"FernstowProgress";

 private:
  TFormZip() = default;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Layout(const RECT& frame) override;
  void Failed() override;
  void Destroyed() override;
  void FormCreate();
  void FormShow();
  void Timer1Timer();
  void Timer2Timer();
  void Breathe(const JobProgress& progress);
  void ShowProgress(const JobProgress& progress);
  void FlushLog();
  void Report(const std::string& error);

  LiveWindow counted_;
  BackupJob job_;
  HWND memo_ = nullptr, bar_ = nullptr, label_ = nullptr;
  Font font_, memoFont_;
  bool firstShow_ = true;
  bool started_ = false;
  bool running_ = false;
  std::optional<int> quit_;  // a quit request that came during the job, to be passed on after it
  std::int64_t barMaximum_ = -1;
  std::wstring pendingLog_;  // names stored since the last breath
};

}  // namespace fernstow::ui
