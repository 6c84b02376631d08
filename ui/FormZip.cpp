#include "FormZip.h"

#include <commctrl.h>

#include <climits>
#include <exception>

#include "Messages.h"
#include "ThemedScope.h"
#include "core/Skipped.h"
#include "lang/English.h"
#include "lang/Korean.h"
#include "platform/DateTime.h"
#include "platform/Error.h"
#include "platform/win32/WinString.h"
#include "text/DateText.h"

namespace fernstow::ui {
namespace {

constexpr UINT_PTR kClock = 1, kStart = 2;
constexpr int kClientWidth = 500, kClientHeight = 162;  // at 96 pixels per inch
constexpr std::size_t kMostSkippedShown = 30;
constexpr wchar_t kGulim[] = L"굴림";

HFONT Gulim(int pixels) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kGulim);
}

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

void RegisterClassOnce() {
  static const ATOM atom = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = ThisInstance();
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = TFormZip::kClassName;
    return RegisterClassExW(&c);
  }();
  if (!atom) throw Error("The progress window's class cannot be registered");
}

// Lets every pending message of the thread through; a quit request goes back for the loop above.
void DeliverPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

void TFormZip::Start(const std::string& zipFile, const std::string& baseDir, const std::vector<std::string>& folders,
                     const TCfg& cfg) {
  ThemedScope themed;
  RegisterClassOnce();
  auto form = std::unique_ptr<TFormZip>(new TFormZip);
  form->job_.SetJob(zipFile, baseDir, folders, cfg);
  form->dpi_ = ScreenDpi();
  RECT frame{0, 0, form->Scaled(kClientWidth), form->Scaled(kClientHeight)};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION;  // a fixed border, no system menu, no close button
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  const HWND window = CreateWindowExW(0, kClassName, platform::Wide(ko::kProgressCaption).c_str(), style, left, top,
                                      width, height, nullptr, nullptr, ThisInstance(), nullptr);
  if (!window) throw Error("The progress window cannot be made");
  TFormZip* self = form.release();  // from here the window owns it, and frees it with itself
  self->window_ = window;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  try {
    self->FormCreate();
  } catch (...) {
    DestroyWindow(window);
    throw;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
}

LRESULT CALLBACK TFormZip::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<TFormZip*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  if (message != WM_NCDESTROY) {
    // An error must not unwind through the system's message dispatch: the window tells it and goes.
    try {
      return form->Handle(message, wParam, lParam);
    } catch (const std::exception& failure) {
      ShowError(window, failure.what());
      DestroyWindow(window);
      return 0;
    }
  }
  const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
  delete form;
  return result;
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
  return DefWindowProcW(window_, message, wParam, lParam);
}

TFormZip::~TFormZip() {
  if (font_) DeleteObject(font_);
  if (memoFont_) DeleteObject(memoFont_);
}

int TFormZip::Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }

void TFormZip::FormCreate() {
  ThemedScope themed;
  font_ = Gulim(Scaled(12));
  memoFont_ = Gulim(Scaled(11));
  const auto child = [&](const wchar_t* kind, DWORD style, DWORD extended, int x, int y, int w, int h) {
    return CreateWindowExW(extended, kind, L"", WS_CHILD | WS_VISIBLE | style, Scaled(x), Scaled(y), Scaled(w),
                           Scaled(h), window_, nullptr, ThisInstance(), nullptr);
  };
  bar_ = child(PROGRESS_CLASSW, 0, 0, 8, 120, 481, 17);
  memo_ = child(L"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE, 8, 8, 481, 105);
  label_ = child(L"STATIC", SS_LEFT, 0, 8, 144, 300, 14);
  SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(memoFont_), FALSE);
  SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);  // no stored name is ever dropped
  SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  SetTimer(window_, kClock, 1000, nullptr);
  Timer1Timer();  // the clock shows from the first painting on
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
  try {
    // A backup that writes nothing says so: the user must not think it was made.
    if (job_.Run(carrier) == JobOutcome::NoTargetFolder) error = en::CannotMakeTargetFolder(job_.ZipFile());
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  FlushLog();
  Report(error);
  DestroyWindow(window_);
}

// Between two breaths the names stored are appended at once: the log never slows the job.
void TFormZip::Breathe(const JobProgress& progress) {
  FlushLog();
  ShowProgress(progress);
  DeliverPendingMessages();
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

// What went wrong, then what was left out, before the window goes.
void TFormZip::Report(const std::string& error) {
  if (!error.empty()) ShowError(window_, error);
  const std::vector<Skipped>& skipped = job_.SkippedItems();
  if (skipped.empty()) return;
  std::string list = ko::kSkippedItems;
  for (std::size_t i = 0; i < skipped.size() && i < kMostSkippedShown; ++i)
    list += "\n" + Describe(skipped[i], Language::Korean);
  if (skipped.size() > kMostSkippedShown) list += "\n" + ko::MoreSkipped(skipped.size() - kMostSkippedShown);
  ShowNotice(window_, list);
}

}  // namespace fernstow::ui
