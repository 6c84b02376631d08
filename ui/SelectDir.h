#pragma once
// Picking a folder in the shell's folder browser, as the settings dialog does for the backup folder.
#include <windows.h>

#include <string>

namespace fernstow::ui {

// Shows the browser over `owner` and returns once it closes: the chosen folder's full path
// (a drive's root keeps its backslash, "C:\"), or "" when it was cancelled or closed. Each call
// starts afresh at the top of the namespace. The calling thread has COM as a single-threaded
// apartment, as the shell's threads do.
std::string ChooseFolder(HWND owner);

}  // namespace fernstow::ui
