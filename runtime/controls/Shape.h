#pragma once
// TTLMShape: a filled figure with an outline, the shape element. No system control draws one, so it
// paints itself (double-buffered) over the parent's background.
//   OnClick                 left button released on the control
//   OnMouseDown(b, x, y)    a mouse press
#include "controls/Common.h"
#include "controls/geometry/Geometry.h"

namespace taluma::controls {

class TTLMShape : public TTLMPaintedControl {
 public:
  ~TTLMShape() override;
  bool Create(HWND parent, const win::Place& p = {0, 0, 50, 50}, int id = 0);
  void SetShape(ShapeKind k);
  ShapeKind Shape() const { return kind_; }
  void SetFillColor(COLORREF c);
  void SetOutlineColor(COLORREF c);
  COLORREF FillColor() const { return fill_; }
  COLORREF OutlineColor() const { return outline_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  ShapeKind kind_ = ShapeKind::Rectangle;
  COLORREF fill_ = RGB(255, 255, 255), outline_ = RGB(0, 0, 0);
};

}  // namespace taluma::controls
