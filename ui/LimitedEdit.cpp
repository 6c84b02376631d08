#include "LimitedEdit.h"

#include <commctrl.h>

#include <string>

#include "platform/Text.h"
#include "platform/win32/WinString.h"
#include "settings/TypedText.h"

namespace fernstow::ui {
namespace {

constexpr UINT_PTR kSubclass = 1;

// The edit's text without its selection, which typing or pasting replaces.
std::string KeptText(HWND edit) {
  std::wstring text(GetWindowTextLengthW(edit) + 1, L'\0');
  text.resize(GetWindowTextW(edit, text.data(), static_cast<int>(text.size())));
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  text.erase(start, end - start);
  return platform::Narrow(text);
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

// The clipboard's text up to its first line end, as a one-line edit pastes it.
std::wstring ClipboardLine(HWND edit) {
  const OpenClipboardScope clipboard(edit);
  if (!clipboard) return L"";
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (!text) return L"";
  std::wstring line(text);
  GlobalUnlock(data);
  return line.substr(0, line.find_first_of(L"\r\n"));
}

// A character that does not fit is refused with the system's beep.
bool Fits(HWND edit, const std::string& inserted) {
  const bool fits = FittingPart(KeptText(edit), inserted) == inserted;
  if (!fits) MessageBeep(MB_OK);
  return fits;
}

void Paste(HWND edit) {
  const std::string pasted = platform::Narrow(ClipboardLine(edit));
  const std::string fitting = FittingPart(KeptText(edit), pasted);
  if (fitting.size() < pasted.size()) MessageBeep(MB_OK);
  if (!fitting.empty()) SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(platform::Wide(fitting).c_str()));
}

// Text that is no valid UTF-16 (half a pair selected) cannot be measured: it is left as it is.
LRESULT CALLBACK Typing(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, &Typing, kSubclass);
  try {
    if (message == WM_PASTE) {
      Paste(edit);
      return 0;
    }
    // A character beyond the basic plane comes as two halves: the first is measured as the two
    // substitute bytes the pair takes in an ANSI code page, the second goes with it.
    if (message == WM_CHAR && wParam >= L' ' && !IS_LOW_SURROGATE(wParam)) {
      const std::string typed = IS_HIGH_SURROGATE(wParam) ? "??" : platform::Narrow(std::wstring(1, static_cast<wchar_t>(wParam)));
      if (!Fits(edit, typed)) return 0;
    }
  } catch (const platform::TextError&) {
    MessageBeep(MB_OK);
    return 0;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void LimitTyping(HWND edit) { SetWindowSubclass(edit, &Typing, kSubclass, 0); }

}  // namespace fernstow::ui
