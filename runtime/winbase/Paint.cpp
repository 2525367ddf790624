/*
 * Draws a window's client area through a memory bitmap and adds small GDI helpers for fills,
 * frames, lines and scaled bitmaps. PaintMessage picks the target DC by message, and both routes
 * meet in PaintBufferedTo, which runs the caller's paint function and copies the result. Temporary
 * GDI objects sit in scoped owners, and the order of their declarations decides when each is
 * deselected and deleted.
 */
#include "winbase/Paint.h"

#include "winbase/Handle.h"

namespace win {

void PaintBufferedTo(HWND hwnd, HDC target, const PaintFunction& paint) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return;
  UniqueMemoryDC mem(CreateCompatibleDC(target));
  UniqueBitmap bmp(CreateCompatibleBitmap(target, w, h));
  if (!mem || !bmp) {
    // Out of GDI memory: draw directly rather than not at all.
    paint(target, client);
    return;
  }
  // Declared after mem and bmp, so it is destroyed first and the bitmap is out of the DC when it
  // is deleted.
  SelectObjectRestorer keepBitmap(mem.Get(), bmp.Get());
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  SelectObjectRestorer keepFont(mem.Get(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  // Parent-background drawing and brush origins assume window coordinates.
  SetBrushOrgEx(mem.Get(), 0, 0, nullptr);
  paint(mem.Get(), client);
  BitBlt(target, 0, 0, w, h, mem.Get(), 0, 0, SRCCOPY);
}

void PaintBuffered(HWND hwnd, const PaintFunction& paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) PaintBufferedTo(hwnd, dc, paint);
  EndPaint(hwnd, &ps);
}

bool PaintMessage(HWND hwnd, UINT msg, WPARAM wp, const PaintFunction& paint) {
  if (msg == WM_PAINT) PaintBuffered(hwnd, paint);
  else if (msg == WM_PRINTCLIENT) PaintBufferedTo(hwnd, reinterpret_cast<HDC>(wp), paint);
  else return false;
  return true;
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  COLORREF old = SetBkColor(dc, colour);
  // With ETO_OPAQUE and no text, the call just fills the rectangle with the background colour, so
  // no brush is needed.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

void FrameSolid(HDC dc, const RECT& r, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  FrameRect(dc, &r, brush.Get());
}

void Frame3D(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  // These two edges stop one pixel short: for a 10 by 10 rectangle at 0,0 they cover pixels 0 to
  // 8, and bottomRight owns pixel 9, including the top-right and bottom-left corners.
  FillSolid(dc, {r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  FillSolid(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int width) {
  UniquePen pen(CreatePen(PS_SOLID, width, colour));
  SelectObjectRestorer keep(dc, pen.Get());
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

UniqueBitmap ScaledCopy(HBITMAP bitmap, int width, int height) {
  BITMAP bm{};
  if (!bitmap || width <= 0 || height <= 0 || !GetObjectA(bitmap, sizeof bm, &bm)) return {};
  HDC screen = GetDC(nullptr);
  UniqueBitmap copy(CreateCompatibleBitmap(screen, width, height));
  UniqueMemoryDC src(CreateCompatibleDC(screen)), dst(CreateCompatibleDC(screen));
  ReleaseDC(nullptr, screen);
  if (!copy || !src || !dst) return {};
  {
    // The inner scope ends before the return, so the copy is handed over selected into no DC.
    SelectObjectRestorer from(src.Get(), bitmap), to(dst.Get(), copy.Get());
    SetStretchBltMode(dst.Get(), COLORONCOLOR);
    StretchBlt(dst.Get(), 0, 0, width, height, src.Get(), 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  }
  return copy;
}

}  // namespace win
