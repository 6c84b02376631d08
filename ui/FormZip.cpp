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
#include "platform/Error.h"
#include "platform/win32/WinString.h"
#include "text/DateText.h"

namespace fernstow::ui {
namespace {

constexpr UINT_PTR kClock = 1, kStart = 2;
constexpr std::size_t kMostSkippedShown = 30;
constexpr wchar_t kGulim[] = L"굴림";

// Where the parts sit, at 96 pixels per inch.
struct Place {
  int x, y, width, height;
};
constexpr Place kClient{0, 0, 500, 162}, kMemo{8, 8, 481, 105}, kBar{8, 120, 481, 17}, kClockLabel{8, 144, 300, 14};

HFONT Gulim(int pixels) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kGulim);
}

// The window's own DPI where the system keeps one per window (Windows 10 on), else the screen's.
int DpiOf(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto perWindow = reinterpret_cast<GetDpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (const UINT dpi = perWindow ? perWindow(window) : 0) return static_cast<int>(dpi);
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// Windows keeps a module's window classes after the module is unloaded: a later load in the same
// process finds its class registered already, as it would register it.
void RegisterWindowClass() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = DefWindowProcW;
  c.hInstance = ThisInstance();
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  c.lpszClassName = TFormZip::kClassName;
  if (!RegisterClassExW(&c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw Error("The progress window's class cannot be registered");
}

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
  ThemedScope themed;
  RegisterWindowClass();
  auto form = std::unique_ptr<TFormZip>(new TFormZip);
  form->job_.SetJob(zipFile, baseDir, folders, cfg);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION;  // a fixed border, no system menu, no close button
  const HWND window = CreateWindowExW(0, kClassName, platform::Wide(ko::kProgressCaption).c_str(), style, 0, 0, 0, 0,
                                      nullptr, nullptr, ThisInstance(), nullptr);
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
      if (!form->running_) DestroyWindow(window);  // a running job closes its window when it ends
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
    case WM_DPICHANGED:
      dpi_ = HIWORD(wParam);
      Layout(*reinterpret_cast<const RECT*>(lParam));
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

int TFormZip::Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }

void TFormZip::FormCreate() {
  ThemedScope themed;
  const auto child = [&](const wchar_t* kind, DWORD style, DWORD extended) {
    return CreateWindowExW(extended, kind, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_, nullptr,
                           ThisInstance(), nullptr);
  };
  bar_ = child(PROGRESS_CLASSW, 0, 0);
  memo_ = child(L"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE);
  label_ = child(L"STATIC", SS_LEFT, 0);
  SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);  // no stored name is ever dropped
  dpi_ = DpiOf(window_);
  Layout(Centred());
  SetTimer(window_, kClock, 1000, nullptr);
  Timer1Timer();  // the clock shows from the first painting on
}

// The frame around the client area at this DPI, in the middle of the screen.
RECT TFormZip::Centred() const {
  RECT frame{0, 0, Scaled(kClient.width), Scaled(kClient.height)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)), FALSE, 0);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  return {left, top, left + width, top + height};
}

// Sizes and fonts for the window's DPI; the frame goes where `frame` says.
void TFormZip::Layout(const RECT& frame) {
  font_.reset(Gulim(Scaled(12)));
  memoFont_.reset(Gulim(Scaled(11)));
  SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  const auto place = [&](HWND child, const Place& at, HFONT font) {
    MoveWindow(child, Scaled(at.x), Scaled(at.y), Scaled(at.width), Scaled(at.height), TRUE);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  };
  place(memo_, kMemo, memoFont_.get());
  place(bar_, kBar, font_.get());
  place(label_, kClockLabel, font_.get());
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
