/*
 * A flat button with a glyph and a caption that shows its edge when hovered, pressed or held down.
 * Mouse and key messages change pressed_, hover_ and down_ and invalidate; Paint draws the
 * background and edge from these flags, then PaintContent adds the glyph and text. SetGlyph
 * prepares a normal and an engraved image in advance, so painting just picks one. One button at a
 * time is the hot one, shared through HotControl, and the default role follows the focus between
 * buttons.
 */
#include "controls/BitBtn.h"

#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include "controls/DialogKeys.h"
#include "controls/geometry/Geometry.h"
#include "winbase/Paint.h"

namespace taluma::controls {
namespace {

constexpr char kClass[] = "TTLMBitBtn";

// The engraved look: every pixel that is neither white nor the transparent (top-left) colour
// becomes a mark, drawn once in the highlight colour offset by one and once in the shadow colour.
win::UniqueBitmap DisabledGlyph(HDC ref, HBITMAP glyph, int w, int h) {
  win::UniqueMemoryDC src(CreateCompatibleDC(ref)), dst(CreateCompatibleDC(ref)), maskDc(CreateCompatibleDC(ref));
  win::UniqueBitmap out(CreateCompatibleBitmap(ref, w, h));
  win::UniqueBitmap mask(CreateBitmap(w, h, 1, 1, nullptr));
  // On failure the result is empty, and SetGlyph then keeps the normal image alone.
  if (!src || !dst || !maskDc || !out || !mask) return {};
  // Declared after the bitmaps and contexts, so destroyed first: the old objects are selected back
  // before anything is deleted.
  win::SelectObjectRestorer s1(src.Get(), glyph), s2(dst.Get(), out.Get()), s3(maskDc.Get(), mask.Get());
  const COLORREF transparent = GetPixel(src.Get(), 0, 0);
  // Mask: white (1) where the pixel counts as background, black (0) where it marks.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = GetPixel(src.Get(), x, y);
      SetPixelV(maskDc.Get(), x, y, c == transparent || c == RGB(255, 255, 255) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
  // The same face colour is later given to ImageList_AddMasked as the transparent one, so the
  // unmarked area vanishes.
  win::FillSolid(dst.Get(), {0, 0, w, h}, GetSysColor(COLOR_BTNFACE));
  // 0xB8074A paints the brush where the mask is black and keeps the destination elsewhere.
  constexpr DWORD kBrushWhereBlack = 0x00B8074A;
  // Blitting a monochrome bitmap to a colour one turns 1 bits into the background colour and 0
  // bits into the text colour. The raster operation needs them as pure white and black.
  SetBkColor(dst.Get(), RGB(255, 255, 255));
  SetTextColor(dst.Get(), RGB(0, 0, 0));
  {
    win::SelectObjectRestorer b(dst.Get(), GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    // One pixel narrower and lower because of the offset. The shadow comes second, so it covers
    // the highlight where they overlap.
    BitBlt(dst.Get(), 1, 1, w - 1, h - 1, maskDc.Get(), 0, 0, kBrushWhereBlack);
  }
  {
    win::SelectObjectRestorer b(dst.Get(), GetSysColorBrush(COLOR_BTNSHADOW));
    BitBlt(dst.Get(), 0, 0, w, h, maskDc.Get(), 0, 0, kBrushWhereBlack);
  }
  return out;
}

}  // namespace

TTLMBitBtn::~TTLMBitBtn() { Destroy(); }

bool TTLMBitBtn::Create(HWND parent, const win::Place& p, int id) {
  // No CS_DBLCLKS: a quick second click is a second click.
  if (!win::RegisterWindowClass({kClass, CS_HREDRAW | CS_VREDRAW})) return false;
  if (!CreateOwn(kClass, parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, p, {}, id)) return false;
  isDefaultNow_ = default_;
  return true;
}

void TTLMBitBtn::SetCaption(const std::string& caption) {
  caption_ = caption;
  SetText(caption);
  Invalidate();
}

// Before Create only default_ is stored, and Create copies it to isDefaultNow_. Later the change
// is announced with the current focus, since a focused button may hold the default role.
void TTLMBitBtn::SetDefault(bool on) {
  default_ = on;
  if (Handle()) NotifyFocusChanged(GetAncestor(Handle(), GA_ROOT), GetFocus());
}

void TTLMBitBtn::SetDown(bool on) {
  down_ = on;
  if (Handle()) {
    POINT pt;
    GetCursorPos(&pt);
    // Asks for the real cursor position because MouseLeft ignores a leave while down_ is set, so
    // hover_ may be out of date.
    hover_ = WindowFromPoint(pt) == Handle();
    Invalidate();
  }
}

// `across` and `down` are percentages, and zero or less keeps the size: a glyph 16 wide at 150
// becomes 24, one 15 wide becomes 22, rounded down. A null glyph removes the images and sets both
// sizes to 0.
void TTLMBitBtn::SetGlyph(HBITMAP glyph, int across, int down) {
  images_.Reset();
  glyphW_ = glyphH_ = 0;
  BITMAP bm{};
  if (glyph && GetObjectA(glyph, sizeof bm, &bm)) {
    glyphW_ = across > 0 ? bm.bmWidth * across / 100 : bm.bmWidth;
    glyphH_ = down > 0 ? bm.bmHeight * down / 100 : bm.bmHeight;
    win::WindowDC screen(nullptr);
    win::UniqueBitmap copy = win::ScaledCopy(glyph, glyphW_, glyphH_);
    if (copy) {
      // Must be made before the copy is added to the list, because ImageList_AddMasked turns the
      // transparent pixels of the bitmap it is given black.
      win::UniqueBitmap disabled = DisabledGlyph(screen.Get(), copy.Get(), glyphW_, glyphH_);
      images_.Reset(ImageList_Create(glyphW_, glyphH_, ILC_COLOR24 | ILC_MASK, 2, 0));
      if (images_) {
        // The top-left pixel's colour is the transparent one, as for every glyph of this kind.
        win::UniqueMemoryDC probe(CreateCompatibleDC(screen.Get()));
        COLORREF transparent;
        {
          // The inner block deselects the copy again before the image list uses it.
          win::SelectObjectRestorer s(probe.Get(), copy.Get());
          transparent = GetPixel(probe.Get(), 0, 0);
        }
        ImageList_AddMasked(images_.Get(), copy.Get(), transparent);
        if (disabled) ImageList_AddMasked(images_.Get(), disabled.Get(), GetSysColor(COLOR_BTNFACE));
      }
    }
  }
  Invalidate();
}

void TTLMBitBtn::SetEnabled(bool on) {
  // Clears the states so that the button does not come back sunk or hot when enabled again.
  if (!on) pressed_ = down_ = hover_ = false;
  TTLMControl::SetEnabled(on);
  Invalidate();
}

// Takes Enter only while this button holds the default role and can have the focus; true tells the
// caller the key is used up.
bool TTLMBitBtn::DialogKey(WPARAM vk) {
  if (vk != VK_RETURN || !isDefaultNow_ || !CanFocus()) return false;
  FireClick();
  return true;
}

// A focused button of this class takes the default role from the others. If OK is the default and
// Cancel gets the focus, Enter belongs to Cancel; once an edit field has the focus, it goes back
// to OK.
void TTLMBitBtn::FocusChanged(HWND focused) {
  auto* other = dynamic_cast<TTLMBitBtn*>(win::Window::FromHandle(focused));
  isDefaultNow_ = other ? other == this : default_;
}

void TTLMBitBtn::MouseLeft() {
  if (!Enabled() || !hover_ || down_) return;
  hover_ = false;
  Invalidate();
  ForgetHotControl(this);
  if (OnMouseLeave) OnMouseLeave();
}

LRESULT TTLMBitBtn::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (LRESULT r = 0; ThemedBackground(*this, msg, wp, kThemedKeyCues, r)) return r;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      win::PaintMessage(Handle(), msg, wp, [this](HDC dc, const RECT& r) { Paint(dc, r); });
      return 0;
    case WM_SETTEXT: {
      // The base class stores the window text first; caption_ is the copy that gets painted and
      // measured. A null text counts as empty.
      LRESULT r = TTLMControl::HandleMessage(msg, wp, lp);
      caption_ = lp ? reinterpret_cast<const char*>(lp) : "";
      Invalidate();
      return r;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (msg == WM_LBUTTONDOWN && Enabled() && !down_) {
        pressed_ = true;
        // With the capture, the release arrives even when the mouse has moved off the button.
        SetCapture(Handle());
        Invalidate();
      }
      // Reported for a disabled or held-down button as well, as 0 for left, 1 for right and 2 for
      // middle.
      if (OnMouseDown) OnMouseDown(msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_LBUTTONUP:
      if (Enabled() && !down_ && pressed_) {
        pressed_ = false;
        ReleaseCapture();
        Invalidate();
        // Under capture the position can lie left of or above the button, so it must be read as
        // signed. A release outside ends the press without a click.
        const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        RECT r = ClientRect();
        if (PtInRect(&r, pt)) FireClick();
      }
      return 0;
    case WM_MOUSEMOVE: {
      // GetActiveWindow is null when no window of this thread is active, so the button doesn't
      // light up in the background.
      if (!Enabled() || !GetActiveWindow()) break;
      const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      RECT r = ClientRect();
      if (PtInRect(&r, pt)) {
        // The other button's own leave message may still be on its way; ending its hover here
        // keeps two buttons from looking hot.
        if (auto* other = dynamic_cast<TTLMBitBtn*>(HotControl()); other && other != this) other->MouseLeft();
        if (!hover_) {
          hover_ = true;
          Invalidate();
          SetHotControl(this);
          TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, Handle(), 0};
          TrackMouseEvent(&t);
          if (OnMouseEnter) OnMouseEnter();
        }
      } else if (hover_) {
        // Reached while the capture delivers moves from outside. pressed_ stays set, so coming
        // back and releasing still clicks.
        hover_ = false;
        Invalidate();
        ForgetHotControl(this);
      }
      break;
    }
    case WM_MOUSELEAVE:
      MouseLeft();
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && Enabled()) FireClick();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate();
      break;
    case WM_GETDLGCODE:
      return DLGC_BUTTON;
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

void TTLMBitBtn::Paint(HDC dc, const RECT& client) {
  const bool sunk = down_ || pressed_;
  if (ThemesActive()) {
    PaintParentBackground(Handle(), dc, client);
    if (HTHEME theme = OpenThemeData(Handle(), L"BUTTON")) {
      // At rest no button shape is drawn, which gives the flat look.
      if (sunk || hover_) DrawThemeBackground(theme, dc, BP_PUSHBUTTON, sunk ? PBS_PRESSED : PBS_HOT, &client, nullptr);
      CloseThemeData(theme);
    }
  } else {
    win::FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
    const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    if (sunk) {
      // A press dragged off the button loses its sunken edge, while a held-down button keeps it.
      if (hover_ || down_) win::Frame3D(dc, client, sh, hi);
    } else if (hover_) {
      win::Frame3D(dc, client, hi, sh);
    }
  }
  PaintContent(dc, client);
}

void TTLMBitBtn::PaintContent(HDC dc, const RECT& client) {
  const bool enabled = Enabled();
  SIZE text{0, 0};
  if (!caption_.empty()) GetTextExtentPoint32A(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text);
  const BitBtnLayout at = LayoutBitBtn(client.right, client.bottom, glyphW_, glyphH_, caption_.empty(),
                                       text.cx, down_);
  if (images_) {
    // The last image is the engraved one: index 1 of two. If just the normal image was added, this
    // gives 0 and that one is used.
    const int image = enabled ? 0 : ImageList_GetImageCount(images_.Get()) - 1;
    ImageList_Draw(images_.Get(), image, dc, at.glyph.x, at.glyph.y, ILD_TRANSPARENT);
  }
  if (caption_.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  // `dx` shifts both ways, so disabled text is a highlight copy one pixel right and down, with the
  // shadow copy over it.
  auto draw = [&](int dx, COLORREF c) {
    SetTextColor(dc, c);
    TextOutA(dc, at.caption.x + dx, at.caption.y + dx, caption_.c_str(), static_cast<int>(caption_.size()));
  };
  if (enabled) {
    draw(0, GetSysColor(COLOR_BTNTEXT));
  } else {
    draw(1, GetSysColor(COLOR_BTNHIGHLIGHT));
    draw(0, GetSysColor(COLOR_BTNSHADOW));
  }
}

}  // namespace taluma::controls
