#pragma once
// The progress window of one backup (uZip): a clock, the log of stored names and a bar for the
// file being compressed. It starts its job when it is first shown, runs it on its own thread,
// letting messages through at every breath, and frees itself when the job has ended.
#include <windows.h>

#include <string>
#include <vector>

#include "LiveWindows.h"
#include "core/BackupJob.h"
#include "settings/Cfg.h"

namespace fernstow::ui {

class TFormZip {
 public:
  // Opens a window for the job and returns at once.
  static void Start(const std::string& zipFile, const std::string& baseDir, const std::vector<std::string>& folders,
                    const TCfg& cfg);
  // The window class, for whoever looks for the windows.
  static constexpr wchar_t kClassName[] = L"FernstowProgress";

  ~TFormZip();
  TFormZip(const TFormZip&) = delete;
  TFormZip& operator=(const TFormZip&) = delete;

 private:
  TFormZip() = default;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void FormCreate();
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
  HFONT font_ = nullptr, memoFont_ = nullptr;
  int dpi_ = 96;
  bool firstShow_ = true;
  bool started_ = false;
  std::int64_t barMaximum_ = -1;
  std::wstring pendingLog_;  // names stored since the last breath
};

}  // namespace fernstow::ui
