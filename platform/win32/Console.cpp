#include <windows.h>

#include <shellapi.h>

#include <atomic>

#include "../Console.h"
#include "WinString.h"

namespace platform {

// The narrow argv holds ANSI text that may have lost characters; the wide command line has them all.
std::vector<std::string> Arguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

void PrepareConsole() {
  SetConsoleOutputCP(CP_UTF8);
}

namespace {

std::atomic<bool> interrupted{false};

BOOL WINAPI OnInterrupt(DWORD) {
  interrupted = true;
  return TRUE;
}

}  // namespace

void CatchInterrupts() { SetConsoleCtrlHandler(OnInterrupt, TRUE); }

bool Interrupted() { return interrupted; }

bool ErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace platform
