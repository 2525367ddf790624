#pragma once
// TTLMHandle: the frame a dialog in design mode puts around one element, with corner squares; the
// user drags its corners and edges to size the element, its inside to move it, and the arrow keys
// nudge it by a pixel.
#include "controls/Common.h"
#include "controls/geometry/Geometry.h"

namespace taluma::controls {

class TTLMHandle : public TTLMControl {
 public:
  ~TTLMHandle() override;
  // Created hidden and disabled, with no child.
  bool Create(HWND parent);
  MouseNotify OnMouseUp;
  std::function<void(WPARAM key)> OnKeyUp;

  void AttachTo(HWND element);
  void Detach();
  HWND Child() const { return child_; }
  int DragMode() const { return dragMode_; }
  bool Dragging() const { return dragging_; }
  // Moves and sizes the child by the same differences first, then the handle.
  void SetHandleBounds(const Bounds& b);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  Bounds HandleBounds() const;
  void SetZoneCursor(HandleCursor c) const;
  void HandOn(UINT msg, WPARAM wp, LPARAM lp);
  void DrawBand(bool draw, Pt p);
  HWND parent_ = nullptr, child_ = nullptr;
  Pt down_;
  bool dragging_ = false;
  int dragMode_ = 0;
  RECT band_{};
  bool hasBand_ = false;
};

}  // namespace taluma::controls
