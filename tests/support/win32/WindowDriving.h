#pragma once
// Driving windows as a user would, from a test's thread while the windows run on their own:
// finding them, reading them, waiting for a state of theirs, and the message boxes they show.
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "ui/WindowText.h"

namespace fernstow::test {

using ui::WindowText;

// Waits for a state, polling; the deadline only ends a test that would otherwise hang.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(5);
  }
  return true;
}

std::wstring ClassOf(HWND window);
// The text in lines, without their line ends.
std::vector<std::wstring> Lines(const std::wstring& text);

// Visible top-level windows of a thread with the given class.
std::vector<HWND> ThreadWindows(DWORD thread, const wchar_t* className);
// Waits for one such window; nullptr when none comes.
HWND WaitForWindow(DWORD thread, const wchar_t* className);

// The control with this identifier anywhere inside `window`; nullptr when there is none.
HWND Descendant(HWND window, int id);

// Puts a text on the clipboard, as a copy in another program does.
void SetClipboard(const std::wstring& text);

// A message box's text, whether it shows the stop icon, and clicking its OK button.
std::wstring BoxText(HWND box);
bool BoxShowsStopIcon(HWND box);
void ClickOk(HWND box);

}  // namespace fernstow::test
