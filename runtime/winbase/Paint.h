#pragma once
// Flicker-free painting: the whole client area is drawn into an off-screen bitmap and copied in one go.
#include <windows.h>

#include <functional>

#include "winbase/Handle.h"

namespace win {

using PaintFunction = std::function<void(HDC dc, const RECT& client)>;

// Answers WM_PAINT: BeginPaint, paint into a memory DC the size of the client area (which starts
// with the window's font selected), copy, EndPaint.
void PaintBuffered(HWND hwnd, const PaintFunction& paint);

// The same into a given DC (WM_PRINTCLIENT, or drawing into a bitmap for a test).
void PaintBufferedTo(HWND hwnd, HDC target, const PaintFunction& paint);

// Answers WM_PAINT (buffered) and WM_PRINTCLIENT (into the DC it brings: a window above showing what
// lies under it); false for any other message.
bool PaintMessage(HWND hwnd, UINT msg, WPARAM wp, const PaintFunction& paint);

// Small drawing helpers over GDI, each restoring what it selects.
void FillSolid(HDC dc, const RECT& r, COLORREF colour);
void FrameSolid(HDC dc, const RECT& r, COLORREF colour);
// A 1-pixel 3-D frame: `topLeft` on the top and left edges, `bottomRight` on the others.
void Frame3D(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int width = 1);
// A copy of `bitmap` at `width` x `height`, pixel by pixel (no blending, so a transparent colour
// stays exact); empty when it cannot be made.
UniqueBitmap ScaledCopy(HBITMAP bitmap, int width, int height);

}  // namespace win
