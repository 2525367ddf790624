/*
 * Lays a see-through window over one sibling element and turns mouse drags and arrow keys into
 * moves and sizes of that element. AttachTo chooses the element; free mouse moves then set
 * dragMode_ from the zone under the pointer, a press stores down_, and further moves draw an
 * outline on the screen through DrawBand. The release works out the new bounds and applies them
 * with SetHandleBounds, as the arrow keys do directly. Bounds are in the parent's client
 * coordinates, mouse points in the handle's own. Presses that miss the element are passed to the
 * window below by HandOn.
 */
#include "controls/DesignHandle.h"

#include <windowsx.h>

#include "winbase/Handle.h"
#include "winbase/Paint.h"

namespace taluma::controls {
namespace {

constexpr char kClass[] = "TTLMHandle";

// Mapping both corners turns the screen rectangle into the parent's client coordinates. With the
// parent's client area starting at screen (100,50), a window at (110,70)-(210,100) gives {10, 20,
// 100, 30}.
Bounds BoundsOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

TTLMHandle::~TTLMHandle() { Destroy(); }

bool TTLMHandle::Create(HWND parent) {
  parent_ = parent;
  if (!win::RegisterWindowClass({kClass, 0})) return false;
  if (!CreateOwn(kClass, parent, WS_CHILD | WS_DISABLED, WS_EX_TRANSPARENT, {0, 0, 10, 10})) return false;
  return true;
}

Bounds TTLMHandle::HandleBounds() const { return BoundsOf(Handle()); }

void TTLMHandle::AttachTo(HWND element) {
  if (!element || element == child_) return;
  Detach();
  // The handle must share the element's parent before it is placed, because SetWindowPos reads the
  // position relative to that parent.
  SetParent(Handle(), GetParent(element));
  parent_ = GetParent(element);
  EnableWindow(Handle(), TRUE);
  const Bounds b = HandleBoundsFor(BoundsOf(element));
  // On top of its siblings, so it sees the mouse first.
  SetWindowPos(Handle(), HWND_TOP, b.left, b.top, b.width, b.height, SWP_SHOWWINDOW);
  child_ = element;
  dragMode_ = 0;
  SetFocus(Handle());
  // With the capture, the next mouse move arrives here wherever the pointer is: it starts a drag
  // if the left button is still down, otherwise it gives the capture back.
  SetCapture(Handle());
}

void TTLMHandle::Detach() {
  EnableWindow(Handle(), FALSE);
  ShowWindow(Handle(), SW_HIDE);
  if (GetCapture() == Handle()) ReleaseCapture();
  child_ = nullptr;
  hasBand_ = false;
}

void TTLMHandle::SetHandleBounds(const Bounds& b) {
  // Read before anything moves, since the child changes by new minus old. A handle going from
  // {10,10,50,30} to {15,10,60,30} shifts the child by 5 and widens it by 10.
  const Bounds old = HandleBounds();
  if (child_) {
    const Bounds c = BoundsOf(child_);
    MoveWindow(child_, c.left + b.left - old.left, c.top + b.top - old.top, c.width + b.width - old.width,
               c.height + b.height - old.height, TRUE);
  }
  SetWindowPos(Handle(), HWND_TOP, b.left, b.top, b.width, b.height, SWP_NOACTIVATE);
  Invalidate();
}

void TTLMHandle::SetZoneCursor(HandleCursor c) const {
  LPCSTR id = IDC_ARROW;
  switch (c) {
    case HandleCursor::SizeNWSE: id = IDC_SIZENWSE; break;
    case HandleCursor::SizeNESW: id = IDC_SIZENESW; break;
    case HandleCursor::SizeNS: id = IDC_SIZENS; break;
    case HandleCursor::SizeWE: id = IDC_SIZEWE; break;
    default: break;
  }
  SetCursor(LoadCursorA(nullptr, id));
}

void TTLMHandle::HandOn(UINT msg, WPARAM wp, LPARAM lp) {
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  MapWindowPoints(Handle(), parent_, &pt, 1);
  // Siblings come topmost first, so the first visible one under the point gets the message, with
  // the point made relative to its top left corner; with no match the parent gets it.
  for (HWND c = GetWindow(parent_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c == Handle() || !IsWindowVisible(c) || dynamic_cast<TTLMHandle*>(win::Window::FromHandle(c))) continue;
    const Bounds b = BoundsOf(c);
    if (pt.x >= b.left && pt.x < b.left + b.width && pt.y >= b.top && pt.y < b.top + b.height) {
      PostMessageA(c, msg, wp, MAKELPARAM(pt.x - b.left, pt.y - b.top));
      return;
    }
  }
  PostMessageA(parent_, msg, wp, MAKELPARAM(pt.x, pt.y));
}

void TTLMHandle::DrawBand(bool draw, Pt p) {
  win::WindowDC screen(nullptr);
  // DrawFocusRect inverts pixels, so drawing the same rectangle again removes it. band_ must
  // therefore stay exactly as last drawn while hasBand_ is true.
  if (hasBand_) {
    DrawFocusRect(screen.Get(), &band_);
    hasBand_ = false;
  }
  if (!draw) {
    InvalidateRect(parent_, nullptr, TRUE);
    UpdateWindow(parent_);
    Invalidate();
    return;
  }
  const Box b = RubberBand(HandleDragBounds(dragMode_, down_, p, HandleBounds()));
  band_ = {b.left, b.top, b.right, b.bottom};
  MapWindowPoints(parent_, HWND_DESKTOP, reinterpret_cast<POINT*>(&band_), 2);
  DrawFocusRect(screen.Get(), &band_);
  hasBand_ = true;
}

LRESULT TTLMHandle::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const Pt p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      // Only the corner squares: the child shows through everywhere else.
      if (child_) {
        const Bounds h = HandleBounds(), c = BoundsOf(child_);
        // The squares reach 2 pixels outside the child. For a 100 by 30 child at (5,5) in the
        // handle, l and t are 3, r is 107 and b is 37, so squares start at x 3 and 102, y 3 and
        // 32.
        const int l = c.left - h.left - 2, t = c.top - h.top - 2, r = l + c.width + 4, b = t + c.height + 4;
        for (auto [x, y] : {std::pair{l, t}, {r - 5, t}, {l, b - 5}, {r - 5, b - 5}})
          win::FillSolid(dc, {x, y, x + 5, y + 5}, RGB(0, 0, 0));
      }
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_GETDLGCODE:
      // Without this a dialog's message loop would use the arrows to move the focus, and the
      // nudging below would get no keys.
      return DLGC_WANTARROWS;
    case WM_SETCURSOR:
      return TRUE;  // the cursor follows the zone, set on every move
    case WM_MOUSEMOVE: {
      const RECT c = ClientRect();
      const HitZone z = HandleHitZone({c.left, c.top, c.right, c.bottom}, p);
      if (!dragging_) {
        // A move with the button already down starts the drag here, which covers a button held
        // since AttachTo. dragMode_ keeps its earlier value.
        if ((wp & MK_LBUTTON) && child_) {
          down_ = p;
          dragging_ = true;
          return 0;
        }
        dragMode_ = z.dragMode;
        SetZoneCursor(z.cursor);
        if (GetCapture() == Handle()) ReleaseCapture();
      } else {
        if (dragMode_ == 0) SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));
        else SetZoneCursor(z.cursor);
        DrawBand(true, p);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      bool inside = false;
      if (child_ && msg == WM_LBUTTONDOWN) {
        const Bounds h = HandleBounds(), c = BoundsOf(child_);
        const Box grown{c.left - h.left - 2, c.top - h.top - 2, c.left - h.left + c.width + 2, c.top - h.top + c.height + 2};
        inside = grown.Contains(p);
      }
      if (!inside) {
        HandOn(msg, wp, lp);
        return 0;
      }
      down_ = p;
      dragging_ = true;
      SetCapture(Handle());
      SetFocus(Handle());
      if (OnMouseDown) OnMouseDown(0, p.x, p.y);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (msg != WM_LBUTTONUP || !dragging_) {
        HandOn(msg, wp, lp);
        return 0;
      }
      RECT pc{};
      GetClientRect(parent_, &pc);
      const Pt q = ClampHandlePoint(p, HandleBounds(), pc.right, pc.bottom);
      // A clamped point equal to down_ leaves the bounds alone, so a plain click resizes nothing.
      if (!(q == down_)) SetHandleBounds(HandleDragBounds(dragMode_, down_, q, HandleBounds()));
      DrawBand(false, q);
      dragging_ = false;
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      if (GetCapture() == Handle()) ReleaseCapture();
      if (OnMouseUp) OnMouseUp(0, q.x, q.y);
      return 0;
    }
    case WM_KEYDOWN: {
      // Only left or top changes, so the child keeps its size and moves by one pixel.
      Bounds b = HandleBounds();
      switch (wp) {
        case VK_LEFT: b.left -= 1; break;
        case VK_RIGHT: b.left += 1; break;
        case VK_UP: b.top -= 1; break;
        case VK_DOWN: b.top += 1; break;
        default: return TTLMControl::HandleMessage(msg, wp, lp);
      }
      SetHandleBounds(b);
      return 0;
    }
    case WM_KEYUP:
      if (OnKeyUp) OnKeyUp(wp);
      return 0;
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
