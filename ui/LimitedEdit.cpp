#include "LimitedEdit.h"

#include <commctrl.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "WindowText.h"
#include "platform/Text.h"
#include "platform/win32/WinString.h"
#include "settings/TypedText.h"

namespace fernstow::ui {
namespace {

constexpr UINT_PTR kSubclass = 1;

// The text the edit last held within the limit, and its selection, to go back to.
struct Accepted {
  std::wstring text;
  DWORD start = 0, end = 0;
};

// The messages by which typing, the input method, the clipboard, undo or the edit's own menu can
// change the text; a text set by the program (WM_SETTEXT) is taken as it is.
bool MayChangeText(UINT message) {
  switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_KEYDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case WM_CONTEXTMENU:
    case WM_SETTEXT:
      return true;
    default:
      return false;
  }
}

void Remember(HWND edit, Accepted& accepted, std::wstring text) {
  accepted.text = std::move(text);
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&accepted.start), reinterpret_cast<LPARAM>(&accepted.end));
}

// A change past the limit is taken back with the system's beep. Half a character pair, typed as
// two messages, is judged with its second half.
void Judge(HWND edit, UINT message, Accepted& accepted) {
  std::wstring now = WindowText(edit);
  if (now == accepted.text) return;
  try {
    if (message != WM_SETTEXT && !TypingFits(platform::Narrow(accepted.text), platform::Narrow(now))) {
      SetWindowTextW(edit, accepted.text.c_str());
      SendMessageW(edit, EM_SETSEL, accepted.start, accepted.end);
      MessageBeep(MB_OK);
      return;
    }
  } catch (const platform::TextError&) {
    return;
  }
  Remember(edit, accepted, std::move(now));
}

// Owns the clipboard while it is open.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner)) {}
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  explicit operator bool() const { return open_; }

 private:
  BOOL open_;
};

// The clipboard's text up to its first line end, as a one-line edit pastes it; nothing when the
// clipboard holds no text.
std::optional<std::wstring> ClipboardLine(HWND edit) {
  const OpenClipboardScope clipboard(edit);
  const HANDLE data = clipboard ? GetClipboardData(CF_UNICODETEXT) : nullptr;
  const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (!text) return std::nullopt;
  std::wstring line(text);
  GlobalUnlock(data);
  return line.substr(0, line.find_first_of(L"\r\n"));
}

// A paste takes what fits of the clipboard, where a typed character is taken whole or not at all.
void Paste(HWND edit) {
  std::wstring kept = WindowText(edit);
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  kept.erase(start, end - start);
  const std::optional<std::wstring> line = ClipboardLine(edit);
  if (!line) return;
  const std::string pasted = platform::Narrow(*line);
  const std::string fitting = FittingPart(platform::Narrow(kept), pasted);
  if (fitting.size() < pasted.size()) MessageBeep(MB_OK);
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(platform::Wide(fitting).c_str()));
}

// Nothing may unwind through the system's dispatch: a failure leaves the text as it was.
LRESULT CALLBACK Typing(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* accepted = reinterpret_cast<Accepted*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(edit, &Typing, kSubclass);
    delete accepted;
    return DefSubclassProc(edit, message, wParam, lParam);
  }
  try {
    if (message == WM_PASTE) {
      Paste(edit);
      Judge(edit, message, *accepted);
      return 0;
    }
    const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
    if (MayChangeText(message)) Judge(edit, message, *accepted);
    return result;
  } catch (const std::exception&) {
    MessageBeep(MB_OK);
    return 0;
  }
}

}  // namespace

void LimitTyping(HWND edit) {
  auto accepted = std::make_unique<Accepted>();
  Remember(edit, *accepted, WindowText(edit));
  if (SetWindowSubclass(edit, &Typing, kSubclass, reinterpret_cast<DWORD_PTR>(accepted.get()))) accepted.release();
}

}  // namespace fernstow::ui
