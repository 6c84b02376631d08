#include "FormZip.h"

#include <commctrl.h>

#include <climits>
#include <exception>

#include "Messages.h"
#include "ThemedScope.h"
#include "core/Skipped.h"
#include "core/ArchivePassword.h"
#include "lang/Korean.h"
#include "platform/DateTime.h"
#include "platform/win32/WinString.h"
#include "text/DateText.h"

namespace fernstow::ui {
namespace {

constexpr UINT_PTR kClock = 1, kStart = 2;
// What the job's thread posts: a new breath to show, and the job's end.
constexpr UINT kProgressMessage = WM_APP + 1, kEndedMessage = WM_APP + 2;
constexpr UINT_PTR kEscapeSubclass = 1;
constexpr std::size_t kMostSkippedShown = 30;
// Where the parts sit, at 96 pixels per inch.
constexpr SIZE kClient{500, 174};
constexpr Place kMemo{8, 8, 481, 105}, kBar{8, 120, 481, 17}, kClockLabel{8, 150, 150, 14},
    kTotalLabel{166, 150, 226, 14}, kCancelButton{400, 144, 89, 24};

// Escape in a part of the window presses Cancel, wherever the focus is.
LRESULT CALLBACK EscapeCancels(HWND child, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(child, &EscapeCancels, kEscapeSubclass);
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    PostMessageW(GetParent(child), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  return DefSubclassProc(child, message, wParam, lParam);
}

// Whether a window of the class, other than `self`, shows with its frame's corner there.
bool CornerTaken(const RECT& frame, HWND self) {
  for (HWND other = FindWindowExW(nullptr, nullptr, TFormZip::kClassName, nullptr); other;
       other = FindWindowExW(nullptr, other, TFormZip::kClassName, nullptr)) {
    RECT taken;
    if (other != self && IsWindowVisible(other) && GetWindowRect(other, &taken) && taken.left == frame.left &&
        taken.top == frame.top)
      return true;
  }
  return false;
}

// As Windows cascades: while another progress window sits where this one would, it moves down
// and right by `step`; one that would leave the work area starts again at its corner. A screen
// full of them ends the search where its last step left it.
RECT Cascaded(RECT frame, int step, HWND self) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  for (int tries = 0; tries < 100 && CornerTaken(frame, self); ++tries) {
    OffsetRect(&frame, step, step);
    if (frame.right > area.right || frame.bottom > area.bottom)
      OffsetRect(&frame, area.left - frame.left, area.top - frame.top);
  }
  return frame;
}

}  // namespace

void TFormZip::Start(const std::string& zipFile, const std::string& baseDir, const std::vector<std::string>& folders,
                     const TCfg& cfg) {
  ThemedScope themed;  // the themed classes are the ones registered while the module's manifest is active
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  auto form = std::unique_ptr<TFormZip>(new TFormZip);
  form->job_.SetJob(zipFile, baseDir, folders, cfg);
  form->cfg_ = cfg;
  // A fixed border, no system menu, no close button.
  form->Create(kClassName, ko::kProgressCaption, WS_OVERLAPPED | WS_CAPTION, 0, nullptr);
  TFormZip* self = form.release();  // from here the window owns it, and frees it with itself
  try {
    self->FormCreate();
  } catch (...) {
    DestroyWindow(self->window_);
    throw;
  }
  ShowWindow(self->window_, SW_SHOWNORMAL);
  UpdateWindow(self->window_);
  SetFocus(self->cancel_);
}

LRESULT TFormZip::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      if (wParam) FormShow();
      break;
    case WM_TIMER:
      if (wParam == kClock) Timer1Timer();
      if (wParam == kStart) Timer2Timer();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCancel) Cancel();
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) Cancel();
      return 0;
    case kProgressMessage:
      TakeOver();
      return 0;
    case kEndedMessage:
      JobEnded();
      return 0;
    case WM_CLOSE:
      // The job and its archive live in this window, which closes itself when the job has ended:
      // a close request (Alt+F4, the task bar) before or during the job is refused.
      return 0;
    case WM_DESTROY:
      KillTimer(window_, kClock);
      KillTimer(window_, kStart);
      break;
    default:
      break;
  }
  return Form::Handle(message, wParam, lParam);
}

// A running job closes its window when it ends.
void TFormZip::Failed() {
  if (!running_) DestroyWindow(window_);
}

void TFormZip::Destroyed() { delete this; }

void TFormZip::FormCreate() {
  bar_ = Child(PROGRESS_CLASSW, "", 0);
  memo_ = Child(L"EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE);
  label_ = Child(L"STATIC", "", SS_LEFT);
  total_ = Child(L"STATIC", "", SS_LEFT, 0, kTotal);
  cancel_ = Child(L"BUTTON", ko::kCancelButton, BS_PUSHBUTTON | WS_TABSTOP, 0, kCancel);
  for (HWND part : {memo_, cancel_}) SetWindowSubclass(part, &EscapeCancels, kEscapeSubclass, 0);
  SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);  // no stored name is ever dropped
  Layout(
      Cascaded(CentredFrame(kClient, nullptr), GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME), window_));
  taskbar_ = std::make_unique<TaskbarProgress>(window_);
  SetTimer(window_, kClock, 1000, nullptr);
  Timer1Timer();  // the clock shows from the first painting on
  ShowProgress(progress_);
}

void TFormZip::Layout(const RECT& frame) {
  const Font oldFont = std::move(font_), oldMemoFont = std::move(memoFont_);  // in use until replaced
  font_ = Gulim(Scaled(12));
  memoFont_ = Gulim(Scaled(11));
  MoveFrame(frame);
  PlaceChild(memo_, kMemo, memoFont_.get());
  PlaceChild(bar_, kBar, font_.get());
  PlaceChild(label_, kClockLabel, font_.get());
  PlaceChild(total_, kTotalLabel, font_.get());
  PlaceChild(cancel_, kCancelButton, font_.get());
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

void TFormZip::FormShow() {
  if (!firstShow_) return;
  firstShow_ = false;
  SetTimer(window_, kStart, 1, nullptr);
}

void TFormZip::Timer1Timer() { SetWindowTextW(label_, platform::Wide(ClockText(platform::Now())).c_str()); }

void TFormZip::Timer2Timer() {
  KillTimer(window_, kStart);
  if (started_) return;
  started_ = true;
  jobThread_ = std::jthread([this, window = window_](std::stop_token stop) { RunJob(stop, window); });
  running_ = true;  // once the thread is there: a window whose job never started may close
}

// Cancel stops the job at its next breath; the window closes as the job ends. A job not begun
// yet never begins.
void TFormZip::Cancel() {
  EnableWindow(cancel_, FALSE);
  if (running_) {
    jobThread_.request_stop();
    return;
  }
  if (!started_) {
    started_ = true;
    DestroyWindow(window_);
  }
}

// On the job's thread: the job runs to its end, or to a cancel, and the window hears of it.
void TFormZip::RunJob(std::stop_token stop, HWND window) {
  JobCarrier carrier;
  carrier.addItem = [this](const std::string& name) {
    const std::wstring line = platform::Wide(name) + L"\r\n";
    const std::lock_guard<std::mutex> held(handing_);
    pendingLog_ += line;
  };
  carrier.breathe = [this, stop, window](const JobProgress& progress) {
    if (stop.stop_requested()) throw JobCancelled();
    HandOver(progress, window);
  };
  Outcome outcome;
  try {
    // Unsealed here, so that a failure shows in the window's box like any other.
    job_.Password = StoredPassword(cfg_, Language::Korean);
    job_.Run(carrier);
  } catch (const JobCancelled&) {
    outcome.cancelled = true;
  } catch (const std::exception& failure) {
    outcome.error = failure.what();
  }
  {
    const std::lock_guard<std::mutex> held(handing_);
    progress_ = job_.Progress();
    outcome_ = outcome;
  }
  PostMessageW(window, kEndedMessage, 0, 0);
}

// Between two breaths the names stored are kept for the window, which takes them at once: the
// log never slows the job, and a window busy elsewhere never stops it.
void TFormZip::HandOver(const JobProgress& progress, HWND window) {
  {
    const std::lock_guard<std::mutex> held(handing_);
    progress_ = progress;
  }
  if (!progressPosted_.exchange(true)) PostMessageW(window, kProgressMessage, 0, 0);
}

void TFormZip::TakeOver() {
  progressPosted_ = false;
  std::wstring lines;
  JobProgress progress;
  {
    const std::lock_guard<std::mutex> held(handing_);
    lines.swap(pendingLog_);
    progress = progress_;
  }
  FlushLog(lines);
  ShowProgress(progress);
}

void TFormZip::JobEnded() {
  jobThread_.join();  // posting this was its last act
  running_ = false;
  TakeOver();
  for (const JobNote& note : job_.Notes())
    if (note.kind == NoteKind::TookNextName || IsRoutine(note))
      FlushLog(platform::Wide(Describe(note, Language::Korean)) + L"\r\n");
  const Outcome outcome = *outcome_;
  if (!job_.Password.Empty() && !outcome.cancelled && outcome.error.empty())
    FlushLog(platform::Wide(ko::kEncryptedLog) + L"\r\n");
  if (!outcome.cancelled) {
    if (!outcome.error.empty()) taskbar_->Failed();
    Report(outcome.error);
  }
  DestroyWindow(window_);
}

void TFormZip::FlushLog(const std::wstring& lines) {
  if (lines.empty()) return;
  const LRESULT end = GetWindowTextLengthW(memo_);
  SendMessageW(memo_, EM_SETSEL, end, end);
  SendMessageW(memo_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(lines.c_str()));
}

// The bar follows the file being compressed: a file of another size starts it again from 0. The
// whole backup's count and the task bar follow the files taken in turn.
void TFormZip::ShowProgress(const JobProgress& progress) {
  const std::int64_t total = progress.currentTotal;
  const std::int64_t scale = total / INT_MAX + 1;  // the bar counts in int
  if (total != barMaximum_) {
    SendMessageW(bar_, PBM_SETPOS, 0, 0);
    SendMessageW(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(total / scale));
    barMaximum_ = total;
  }
  SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(progress.currentDone / scale), 0);
  const std::string count = progress.listed ? ko::FilesDone(progress.taken, progress.listed) : ko::kFindingFiles;
  SetWindowTextW(total_, platform::Wide(count).c_str());
  taskbar_->Show(progress.taken, progress.listed);
}

// What went wrong, then what was done besides and what was left out, before the window goes.
void TFormZip::Report(const std::string& error) {
  if (!error.empty()) ShowError(window_, error);
  std::string list;
  const auto line = [&list](const std::string& text) { list += (list.empty() ? "" : "\n") + text; };
  for (const JobNote& note : job_.Notes())
    if (!IsRoutine(note)) line(Describe(note, Language::Korean));
  const std::vector<Skipped>& skipped = job_.SkippedItems();
  if (!skipped.empty()) line(ko::kSkippedItems);
  for (std::size_t i = 0; i < skipped.size() && i < kMostSkippedShown; ++i) line(Describe(skipped[i], Language::Korean));
  if (skipped.size() > kMostSkippedShown) line(ko::MoreSkipped(skipped.size() - kMostSkippedShown));
  if (!error.empty() && job_.Progress().untried > 0) line(ko::NeverTried(job_.Progress().untried));
  if (!list.empty()) ShowNotice(window_, list);
}

}  // namespace fernstow::ui
