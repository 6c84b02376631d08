#pragma once
// The progress window of one backup (uZip): a clock, the log of stored names and a bar for the
// file being compressed. It starts its job when it is first shown, runs it on its own thread,
// letting messages through at every breath, and frees itself when the job has ended.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "LiveWindows.h"
#include "core/BackupJob.h"
#include "platform/win32/Owned.h"
#include "settings/Cfg.h"

namespace fernstow::ui {

class TFormZip {
 public:
  // Opens a window for the job and returns at once.
  static void Start(const std::string& zipFile, const std::string& baseDir, const std::vector<std::string>& folders,
                    const TCfg& cfg);
  // The window class, for whoever looks for the windows.
  static constexpr wchar_t kClassName[] = L"FernstowProgress";

  TFormZip(const TFormZip&) = delete;
  TFormZip& operator=(const TFormZip&) = delete;

 private:
  TFormZip() = default;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void FormCreate();
  RECT Centred() const;
  void Layout(const RECT& frame);
  void FormShow();
  void Timer1Timer();
  void Timer2Timer();
  void Breathe(const JobProgress& progress);
  void ShowProgress(const JobProgress& progress);
  void FlushLog();
  void Report(const std::string& error);
  int Scaled(int pixels) const;

  LiveWindow counted_;
  BackupJob job_;
  HWND window_ = nullptr, memo_ = nullptr, bar_ = nullptr, label_ = nullptr;
  platform::Owned<HFONT, &DeleteObject> font_, memoFont_;
  int dpi_ = 96;
  bool firstShow_ = true;
  bool started_ = false;
  bool running_ = false;
  std::optional<int> quit_;  // a quit request that came during the job, to be passed on after it
  std::int64_t barMaximum_ = -1;
  std::wstring pendingLog_;  // names stored since the last breath
};

}  // namespace fernstow::ui
