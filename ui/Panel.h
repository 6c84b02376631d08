#pragma once
// A plain area that holds controls: a page of a tab control, a group of the settings dialog that
// is shown and hidden whole. What its controls tell their parent goes on to the top-level window.
#include <windows.h>

namespace fernstow::ui {

HWND MakePanel(HWND parent, bool visible);

}  // namespace fernstow::ui
