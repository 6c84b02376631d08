#include "FormZip.h"

#include <commctrl.h>

#include <climits>
#include <exception>
#include <optional>

#include "Messages.h"
#include "ThemedScope.h"
#include "core/Skipped.h"
#include "lang/Korean.h"
#include "platform/DateTime.h"
#include "platform/win32/WinString.h"
#include "text/DateText.h"

namespace fernstow::ui {
namespace {

constexpr UINT_PTR kClock = 1, kStart = 2;
constexpr std::size_t kMostSkippedShown = 30;
// Where the parts sit, at 96 pixels per inch.
constexpr SIZE kClient{500, 162};
constexpr Place kMemo{8, 8, 481, 105}, kBar{8, 120, 481, 17}, kClockLabel{8, 144, 300, 14};

// Lets every pending message of the thread through. A quit request is taken out of the queue,
// where it would keep every paint and timer message behind it; its exit code is returned.
std::optional<int> DeliverPendingMessages() {
  std::optional<int> quit;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = static_cast<int>(message.wParam);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return quit;
}

}  // namespace

void TFormZip::Start(const std::string& zipFile, const std::string& baseDir, const std::vector<std::string>& folders,
                     const TCfg& cfg) {
  ThemedScope themed;  // the themed classes are the ones registered while the module's manifest is active
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  auto form = std::unique_ptr<TFormZip>(new TFormZip);
  form->job_.SetJob(zipFile, baseDir, folders, cfg);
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
  SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);  // no stored name is ever dropped
  Layout(CentredFrame(kClient, nullptr));
  SetTimer(window_, kClock, 1000, nullptr);
  Timer1Timer();  // the clock shows from the first painting on
}

void TFormZip::Layout(const RECT& frame) {
  const Font oldFont = std::move(font_), oldMemoFont = std::move(memoFont_);  // in use until replaced
  font_ = Gulim(Scaled(12));
  memoFont_ = Gulim(Scaled(11));
  MoveFrame(frame);
  PlaceChild(memo_, kMemo, memoFont_.get());
  PlaceChild(bar_, kBar, font_.get());
  PlaceChild(label_, kClockLabel, font_.get());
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
  JobCarrier carrier;
  carrier.addItem = [this](const std::string& name) { pendingLog_ += platform::Wide(name) + L"\r\n"; };
  carrier.breathe = [this](const JobProgress& progress) { Breathe(progress); };
  std::string error;
  running_ = true;
  try {
    job_.Run(carrier);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  running_ = false;
  FlushLog();
  Report(error);
  if (quit_) PostQuitMessage(*quit_);  // for the message loop that asked for it
  DestroyWindow(window_);
}

// Between two breaths the names stored are appended at once: the log never slows the job.
void TFormZip::Breathe(const JobProgress& progress) {
  FlushLog();
  ShowProgress(progress);
  if (const std::optional<int> quit = DeliverPendingMessages()) quit_ = quit;
}

void TFormZip::FlushLog() {
  if (pendingLog_.empty()) return;
  const LRESULT end = GetWindowTextLengthW(memo_);
  SendMessageW(memo_, EM_SETSEL, end, end);
  SendMessageW(memo_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(pendingLog_.c_str()));
  pendingLog_.clear();
}

// The bar follows the file being compressed: a file of another size starts it again from 0.
void TFormZip::ShowProgress(const JobProgress& progress) {
  const std::int64_t total = progress.currentTotal;
  const std::int64_t scale = total / INT_MAX + 1;  // the bar counts in int
  if (total != barMaximum_) {
    SendMessageW(bar_, PBM_SETPOS, 0, 0);
    SendMessageW(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(total / scale));
    barMaximum_ = total;
  }
  SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(progress.currentDone / scale), 0);
}

// What went wrong, then what was done besides and what was left out, before the window goes.
void TFormZip::Report(const std::string& error) {
  if (!error.empty()) ShowError(window_, error);
  std::string list;
  const auto line = [&list](const std::string& text) { list += (list.empty() ? "" : "\n") + text; };
  for (const JobNote& note : job_.Notes()) line(Describe(note, Language::Korean));
  const std::vector<Skipped>& skipped = job_.SkippedItems();
  if (!skipped.empty()) line(ko::kSkippedItems);
  for (std::size_t i = 0; i < skipped.size() && i < kMostSkippedShown; ++i) line(Describe(skipped[i], Language::Korean));
  if (skipped.size() > kMostSkippedShown) line(ko::MoreSkipped(skipped.size() - kMostSkippedShown));
  if (!error.empty() && job_.Progress().untried > 0) line(ko::NeverTried(job_.Progress().untried));
  if (!list.empty()) ShowNotice(window_, list);
}

}  // namespace fernstow::ui
