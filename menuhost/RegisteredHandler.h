#pragma once
// The context-menu handler that the registry names for folders, created as Explorer creates it.
#include <windows.h>

#include <shlobj.h>

namespace fernstow::menuhost {

// The class registered as the ZamFernly handler of the Directory class, created in process.
// Throws fernstow::Error when none is registered or it cannot be created.
IContextMenu* CreateRegisteredHandler();

}  // namespace fernstow::menuhost
