#pragma once
// TTLMColorGrd: the 16-colour grid, the colour-grid element. No system control shows a colour grid,
// so it draws itself (double-buffered). A left press picks the foreground colour, a right press the
// background colour; the cells are marked "FG", "BG", or "FB" when one cell is both.
//   OnChange                a press changed the foreground or background index
//   OnClick                 left button released on the grid
//   OnMouseDown(b, x, y)    a mouse press
#include "controls/Common.h"
#include "controls/geometry/Geometry.h"

namespace taluma::controls {

class TTLMColorGrd : public TTLMPaintedControl {
 public:
  ~TTLMColorGrd() override;
  bool Create(HWND parent, const win::Place& p = {0, 0, 100, 100}, int id = 0);
  Notify OnChange;

  // False, and nothing changes, for an index outside 0..15.
  bool SetForegroundIndex(int index);
  bool SetBackgroundIndex(int index);
  int ForegroundIndex() const { return foreground_; }
  int BackgroundIndex() const { return background_; }
  COLORREF ForegroundColor() const { return GridColour(foreground_); }
  COLORREF BackgroundColor() const { return GridColour(background_); }
  void SetOrdering(GridOrdering o);
  // The form's colour around the cells (the element's "background" style colour).
  void SetColor(COLORREF c);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  int foreground_ = 0, background_ = 15;
  GridOrdering ordering_ = GridOrdering::g4x4;
  COLORREF color_ = CLR_INVALID;
};

}  // namespace taluma::controls
