#pragma once
// The shell's own data object for a selection of folders, as Explorer hands it to a handler.
#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

namespace fernstow::menuhost {

// Throws fernstow::Error when a path is no item of the shell.
IDataObject* SelectionDataObject(const std::vector<std::wstring>& paths);

}  // namespace fernstow::menuhost
