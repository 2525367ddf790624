/*
 * Paints one figure over the parent's background and reports mouse presses. The setters only store
 * a value and invalidate, so a change shows at the next paint, where ShapeLayout turns the kind
 * and the client size into the box to draw.
 */
#include "controls/Shape.h"

#include <windowsx.h>

#include "winbase/Handle.h"
#include "winbase/Paint.h"

namespace taluma::controls {
namespace {
constexpr char kClass[] = "TTLMShape";
}

TTLMShape::~TTLMShape() { Destroy(); }

bool TTLMShape::Create(HWND parent, const win::Place& p, int id) {
  return CreatePainted(kClass, parent, p, id);
}

void TTLMShape::SetShape(ShapeKind k) {
  kind_ = k;
  Invalidate();
}
void TTLMShape::SetFillColor(COLORREF c) {
  fill_ = c;
  Invalidate();
}
void TTLMShape::SetOutlineColor(COLORREF c) {
  outline_ = c;
  Invalidate();
}

void TTLMShape::Paint(HDC dc, const RECT& client) {
  PaintParentBackground(Handle(), dc, client);
  const ShapeFigure f = ShapeLayout(kind_, client.right, client.bottom);
  win::UniqueBrush brush(CreateSolidBrush(fill_));
  win::UniquePen pen(CreatePen(PS_SOLID, 1, outline_));
  // The restorers are declared after the brush and pen, so they are destroyed before them: GDI
  // objects must be out of the DC when they are deleted.
  win::SelectObjectRestorer keepBrush(dc, brush.Get());
  win::SelectObjectRestorer keepPen(dc, pen.Get());
  const Box& b = f.box;
  if (f.ellipse) Ellipse(dc, b.left, b.top, b.right, b.bottom);
  else if (f.corner) RoundRect(dc, b.left, b.top, b.right, b.bottom, f.corner, f.corner);
  else Rectangle(dc, b.left, b.top, b.right, b.bottom);
}

LRESULT TTLMShape::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      // The press ends here, with or without a handler, and does not reach the base class.
      return 0;
    default:
      break;
  }
  return TTLMPaintedControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
