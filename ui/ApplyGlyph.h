#pragma once
// The Apply button's glyph, drawn by the program: a check mark, green while the button can be
// pressed and grey while it cannot.
#include <windows.h>

#include <commctrl.h>

#include "platform/win32/Owned.h"

namespace fernstow::ui {

using ImageList = platform::Owned<HIMAGELIST, &ImageList_Destroy>;

// The glyph `size` pixels square, set on `button` beside its caption; the list must outlive it.
ImageList SetApplyGlyph(HWND button, int size);

}  // namespace fernstow::ui
