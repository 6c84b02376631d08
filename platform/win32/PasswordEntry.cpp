#include "../PasswordEntry.h"

#include <windows.h>

#include "../Error.h"
#include "../SystemError.h"
#include "Owned.h"
#include "WinString.h"
#include "lang/English.h"

namespace platform {
namespace {

using Handle = Owned<HANDLE, &CloseHandle>;

Handle OpenConsole(const wchar_t* name) {
  const HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// The console's echo stays off while the password is typed, and comes back whatever happens.
class EchoOff {
 public:
  explicit EchoOff(HANDLE input) : input_(input) {
    if (!GetConsoleMode(input_, &before_)) ThrowLastError(fernstow::en::kCannotAskPassword);
    const DWORD quiet = (before_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT;
    if (!SetConsoleMode(input_, quiet)) ThrowLastError(fernstow::en::kCannotAskPassword);
  }
  ~EchoOff() { SetConsoleMode(input_, before_); }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  HANDLE input_;
  DWORD before_ = 0;
};

void Write(HANDLE output, const std::string& text) {
  const std::wstring wide = Wide(text);
  DWORD written = 0;
  WriteConsoleW(output, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace

std::optional<Secret> AskPassword(const std::string& prompt) {
  const Handle input = OpenConsole(L"CONIN$"), output = OpenConsole(L"CONOUT$");
  if (!input || !output) return std::nullopt;  // no console
  Write(output.get(), prompt);
  wchar_t typed[256] = {};
  DWORD count = 0;
  {
    const EchoOff quiet(input.get());
    if (!ReadConsoleW(input.get(), typed, static_cast<DWORD>(std::size(typed) - 1), &count, nullptr))
      ThrowLastError(fernstow::en::kCannotAskPassword);
  }
  Write(output.get(), "\n");
  while (count > 0 && (typed[count - 1] == L'\n' || typed[count - 1] == L'\r')) --count;
  const int size = WideCharToMultiByte(CP_UTF8, 0, typed, static_cast<int>(count), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, typed, static_cast<int>(count), utf8.data(), size, nullptr, nullptr);
  Wipe(typed, sizeof typed);
  return Secret(std::move(utf8));
}

// Whether only the owner may read a file is a matter of its access list here, which this
// command does not judge: the settings dialog stores the password on Windows.
Secret ReadPasswordFile(const std::string&) { throw fernstow::Error(fernstow::en::kPasswordFileUnchecked); }

}  // namespace platform
