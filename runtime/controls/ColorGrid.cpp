/*
 * Draws a grid of coloured cells and lets the mouse pick a foreground and a background cell by
 * index. Painting and hit testing pass the same client size and ordering to the geometry
 * functions, which keeps the cell under the mouse the one drawn there. The base class does the
 * paint handling and turns a left release into a click.
 */
#include "controls/ColorGrid.h"

#include <windowsx.h>

#include "winbase/Paint.h"

namespace taluma::controls {
namespace {
constexpr char kClass[] = "TTLMColorGrd";
}

TTLMColorGrd::~TTLMColorGrd() { Destroy(); }

bool TTLMColorGrd::Create(HWND parent, const win::Place& p, int id) {
  return CreatePainted(kClass, parent, p, id);
}

// A choice made from code repaints but does not call OnChange; only a mouse press does.
bool TTLMColorGrd::SetForegroundIndex(int index) {
  if (index < 0 || index >= kGridColours) return false;
  foreground_ = index;
  Invalidate();
  return true;
}

bool TTLMColorGrd::SetBackgroundIndex(int index) {
  if (index < 0 || index >= kGridColours) return false;
  background_ = index;
  Invalidate();
  return true;
}

void TTLMColorGrd::SetOrdering(GridOrdering o) {
  ordering_ = o;
  Invalidate();
}

void TTLMColorGrd::SetColor(COLORREF c) {
  color_ = c;
  Invalidate();
}

void TTLMColorGrd::Paint(HDC dc, const RECT& client) {
  // The whole client area is filled first, because WM_ERASEBKGND erases nothing and the space
  // around the cells would otherwise stay unpainted.
  win::FillSolid(dc, client, color_ != CLR_INVALID ? color_ : GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < kGridColours; ++i) {
    const Box b = GridCell(i, client.right, client.bottom, ordering_);
    RECT r{b.left, b.top, b.right, b.bottom};
    const Colour c = GridColour(i);
    win::FillSolid(dc, r, c);
    win::Frame3D(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    const char* mark = i == foreground_ && i == background_ ? "FB" : i == foreground_ ? "FG" : i == background_ ? "BG" : nullptr;
    if (!mark) continue;
    // The mark in black on light cells and white on dark ones.
    const int light = static_cast<int>((c & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + ((c >> 16) & 0xFF));
    // Red weighs 3, green 6 and blue 1, so light runs from 0 to 2550. Pure green gives 1530 and a
    // black mark, pure red 765 and a white one.
    SetTextColor(dc, light > 1000 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    DrawTextA(dc, mark, 2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

LRESULT TTLMColorGrd::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const Pt p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      const RECT c = ClientRect();
      const int cell = GridHit(p, c.right, c.bottom, ordering_);
      // A negative cell means the press hit none. The middle button selects nothing but is still
      // reported below.
      if (cell >= 0 && msg != WM_MBUTTONDOWN) {
        int& target = msg == WM_LBUTTONDOWN ? foreground_ : background_;
        // Pressing the cell already chosen causes neither a repaint nor OnChange.
        if (target != cell) {
          target = cell;
          Invalidate();
          if (OnChange) OnChange();
        }
      }
      // Sent after the selection is updated, so the handler sees the new indices.
      if (OnMouseDown) OnMouseDown(msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2, p.x, p.y);
      return 0;
    }
    default:
      break;
  }
  return TTLMPaintedControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
