/*
 * Shows one image, either a bitmap or an icon, in a window it paints itself, and passes mouse
 * presses, entry and leaving to the handlers. Setting one kind of image drops the other and
 * measures the new one into picW_ and picH_, and the drawn size, the automatic sizing and the
 * painting all work from that pair. Changing the image or the scale resizes the window first when
 * automatic sizing is on, then asks for a repaint.
 */
#include "controls/Bitmap.h"

#include <windowsx.h>

#include "winbase/Paint.h"

namespace taluma::controls {

namespace {
constexpr char kClass[] = "TTLMBitmap";
}

// Destroy is called here because messages it causes can still reach this class's HandleMessage;
// once the base destructor runs, virtual calls no longer do.
TTLMBitmap::~TTLMBitmap() { Destroy(); }

bool TTLMBitmap::Create(HWND parent, const win::Place& p, int id) {
  if (!win::RegisterWindowClass({kClass})) return false;
  return CreateOwn(kClass, parent, WS_CHILD | WS_VISIBLE, 0, p, {}, id);
}

void TTLMBitmap::SetPicture(win::UniqueBitmap picture) {
  picture_ = std::move(picture);
  icon_.Reset();
  BITMAP bm{};
  // The size stays 0 by 0 without a bitmap or when GetObjectA fails, and ApplyAutoSize then leaves
  // the bounds alone.
  picW_ = picH_ = 0;
  if (picture_ && GetObjectA(picture_.Get(), sizeof bm, &bm)) picW_ = bm.bmWidth, picH_ = bm.bmHeight;
  ApplyAutoSize();
  Invalidate();
}

void TTLMBitmap::SetIcon(win::UniqueIcon icon) {
  picture_.Reset();
  icon_ = std::move(icon);
  picW_ = picH_ = 0;
  ICONINFO info{};
  // GetIconInfo creates both bitmaps for the caller, who must delete them. For a monochrome 32 by
  // 32 icon the mask is 32 by 64, so 64 / 2 gives the height of 32.
  if (icon_ && GetIconInfo(icon_.Get(), &info)) {
    // The icon's size is its mask's width, and half its height when it carries no colour bitmap.
    win::UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    if (GetObjectA(mask.Get(), sizeof bm, &bm)) picW_ = bm.bmWidth, picH_ = colour ? bm.bmHeight : bm.bmHeight / 2;
  }
  ApplyAutoSize();
  Invalidate();
}

void TTLMBitmap::SetStretch(bool on) {
  stretch_ = on;
  Invalidate();
}

void TTLMBitmap::SetScale(int across, int down) {
  // Zero or a negative value means unscaled. At 150, a picture 50 wide is drawn 50 * 150 / 100 =
  // 75 wide.
  scaleAcross_ = across > 0 ? across : 100;
  scaleDown_ = down > 0 ? down : 100;
  ApplyAutoSize();
  Invalidate();
}

SIZE TTLMBitmap::DrawnSize() const {
  if (!stretch_) return {DrawnWidth(), DrawnHeight()};
  const RECT r = ClientRect();
  return {r.right, r.bottom};
}

void TTLMBitmap::SetAutoSize(bool on) {
  autoSize_ = on;
  ApplyAutoSize();
}

void TTLMBitmap::ApplyAutoSize() {
  // The top-left corner stays put, and the size comes from the scaled picture even while stretch_
  // is on.
  if (!autoSize_ || !Handle() || picW_ <= 0 || picH_ <= 0) return;
  win::Place b = PlaceInParent();
  SetBounds({b.left, b.top, DrawnWidth(), DrawnHeight()});
}

LRESULT TTLMBitmap::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      win::PaintMessage(Handle(), msg, wp, [this](HDC dc, const RECT& r) {
        const SIZE drawn = DrawnSize();
        const int w = drawn.cx, h = drawn.cy;
        // Where the picture does not cover the control, the parent shows through.
        if (icon_ || !picture_ || w < r.right || h < r.bottom) PaintParentBackground(Handle(), dc, r);
        if (icon_) {
          DrawIconEx(dc, 0, 0, icon_.Get(), w, h, 0, nullptr, DI_NORMAL);
          return;
        }
        if (!picture_) return;
        win::UniqueMemoryDC src(CreateCompatibleDC(dc));
        // Declared after src, so it is destroyed first, while the memory DC still exists.
        win::SelectObjectRestorer keep(src.Get(), picture_.Get());
        if (w != picW_ || h != picH_) {
          SetStretchBltMode(dc, HALFTONE);
          // Windows requires the brush origin to be set again after choosing HALFTONE, or brushes
          // come out misaligned.
          SetBrushOrgEx(dc, 0, 0, nullptr);
          StretchBlt(dc, 0, 0, w, h, src.Get(), 0, 0, picW_, picH_, SRCCOPY);
        } else {
          BitBlt(dc, 0, 0, picW_, picH_, src.Get(), 0, 0, SRCCOPY);
        }
      });
      return 0;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_MOUSEMOVE:
      // Hover starts only when OnMouseEnter has a handler. TrackMouseEvent reports a single leave,
      // so it is requested again on each entry.
      if (!hover_ && OnMouseEnter) {
        hover_ = true;
        SetHotControl(this);
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&t);
        OnMouseEnter();
      }
      break;
    case WM_MOUSELEAVE:
      if (hover_) {
        hover_ = false;
        ForgetHotControl(this);
        if (OnMouseLeave) OnMouseLeave();
      }
      return 0;
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
