/*
 * Draws a check mark on the mask colour into a screen-compatible bitmap, once in green and once in
 * grey, and adds them six times to a masked image list set on the button, which the caller must
 * keep alive.
 */
#include "ApplyGlyph.h"

namespace fernstow::ui {
namespace {

constexpr COLORREF kMask = RGB(255, 0, 255), kEnabled = RGB(0, 128, 0), kDisabled = RGB(160, 160, 160);

using Bitmap = platform::Owned<HBITMAP, &DeleteObject>;
using Pen = platform::Owned<HPEN, &DeleteObject>;
using Brush = platform::Owned<HBRUSH, &DeleteObject>;
using MemoryDc = platform::Owned<HDC, &DeleteDC>;

// One image: the check mark in `colour` on the mask colour.
Bitmap CheckMark(int size, COLORREF colour) {
  const HDC screen = GetDC(nullptr);
  Bitmap image(CreateCompatibleBitmap(screen, size, size));
  const MemoryDc dc(CreateCompatibleDC(screen));
  // The screen DC only supplies the format; the bitmap and memory DC no longer need it.
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old = SelectObject(dc.get(), image.get());
  const Brush background(CreateSolidBrush(kMask));
  const RECT all{0, 0, size, size};
  FillRect(dc.get(), &all, background.get());
  const Pen pen(CreatePen(PS_SOLID, size / 6 + 1, colour));
  const HGDIOBJ oldPen = SelectObject(dc.get(), pen.get());
  // Points and pen width scale with size; at 16 pixels the mark runs through (3,8), (7,12) and
  // (13,4) with a 3-pixel pen.
  const POINT mark[] = {{size * 3 / 16, size / 2}, {size * 7 / 16, size * 3 / 4}, {size * 13 / 16, size / 4}};
  Polyline(dc.get(), mark, 3);
  SelectObject(dc.get(), oldPen);
  // The bitmap is selected out so it is free to be added to the image list.
  SelectObject(dc.get(), old);
  return image;
}

}  // namespace

ImageList SetApplyGlyph(HWND button, int size) {
  ImageList list(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 6, 0));
  const Bitmap enabled = CheckMark(size, kEnabled), disabled = CheckMark(size, kDisabled);
  // One image for each state of the button: normal, hot, pressed, disabled, default, stylus hot.
  for (const Bitmap* image : {&enabled, &enabled, &enabled, &disabled, &enabled, &enabled})
    ImageList_AddMasked(list.get(), image->get(), kMask);
  BUTTON_IMAGELIST glyph{list.get(), {2, 0, 2, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
  SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&glyph));
  return list;
}

}  // namespace fernstow::ui
