#pragma once
// The progress window of one backup (uZip): a clock, the log of stored names, a bar for the file
// being compressed, how many of the files found are done, and a Cancel button. It starts its job
// when it is first shown, on a thread of the job's own, and stays on the thread that opened it,
// fed by messages the job posts: backups never wait for each other, nor for a dialog of the
// window's thread. It frees itself when the job has ended.
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Form.h"
#include "LiveWindows.h"
#include "ShellHold.h"
#include "TaskbarProgress.h"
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
  enum Control : int { kCancel = IDCANCEL, kTotal = 101 };

 private:
  // How the job ended, as its thread hands it over.
  struct Outcome {
    bool cancelled = false;
    std::string error;
  };

  TFormZip() = default;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Layout(const RECT& frame) override;
  void Failed() override;
  void Destroyed() override;
  void FormCreate();
  void FormShow();
  void Timer1Timer();
  void Timer2Timer();
  void Cancel();
  void RunJob(std::stop_token stop, HWND window);
  void HandOver(const JobProgress& progress, HWND window);
  void TakeOver();
  void JobEnded();
  void ShowProgress(const JobProgress& progress);
  void FlushLog(const std::wstring& lines);
  void Report(const std::string& error);

  LiveWindow counted_;  // the module stays while the window, and so its job, lives
  ShellHold host_;      // and so do the shell's thread the window lives on, and its process
  BackupJob job_;
  TCfg cfg_;  // the settings of the job, of which the password is taken on the job's thread
  HWND memo_ = nullptr, bar_ = nullptr, label_ = nullptr, total_ = nullptr, cancel_ = nullptr;
  Font font_, memoFont_;
  std::unique_ptr<TaskbarProgress> taskbar_;
  bool firstShow_ = true;
  bool started_ = false;
  bool running_ = false;
  std::int64_t barMaximum_ = -1;
  // What the job's thread hands over to the window's.
  std::mutex handing_;
  JobProgress progress_;     // where the job stood at its last breath
  std::wstring pendingLog_;  // names stored since the window last took them
  std::optional<Outcome> outcome_;
  std::atomic<bool> progressPosted_ = false;  // one progress message waits at most
  std::jthread jobThread_;                    // last: stopped and joined before anything it uses goes
};

}  // namespace fernstow::ui
