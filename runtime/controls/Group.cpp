/*
 * Draws a captioned frame that holds other controls, themed or classic. Paint chooses the look on
 * every call from the theme state, the colours and ctl3d_, and both looks break the frame line
 * behind the caption. Caption, border and size changes also run Arrange, since they can affect the
 * children's layout. An accelerator in the caption hands the focus to a child.
 */
#include "controls/Group.h"

#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include "controls/Button.h"
#include "winbase/Paint.h"

namespace taluma::controls {

namespace {
constexpr char kClass[] = "TTLMGroup";

std::wstring Wide(const std::string& s) {
  std::wstring w(s.size(), L'\0');
  int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size()));
  // Trims to the length really converted; a failed or empty conversion gives an empty string.
  w.resize(static_cast<size_t>(n > 0 ? n : 0));
  return w;
}
}  // namespace

TTLMCustomGroup::~TTLMCustomGroup() { Destroy(); }

bool TTLMCustomGroup::Create(HWND parent, const std::string& caption, const win::Place& p, int id) {
  if (!win::RegisterWindowClass({kClass})) return false;
  // WS_EX_CONTROLPARENT lets Tab navigation in a dialog go into the group's children.
  return CreateOwn(kClass, parent, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, p, caption, id);
}

void TTLMCustomGroup::SetCaption(const std::string& caption) {
  SetText(caption);
  Invalidate();
  Arrange();
}

void TTLMCustomGroup::SetColor(COLORREF c) {
  color_ = c;
  Invalidate();
}

void TTLMCustomGroup::SetColors(COLORREF background, COLORREF text) {
  // CLR_INVALID keeps the present background, whereas the text colour is replaced either way, so
  // CLR_INVALID there brings back the system's caption colour.
  if (background != CLR_INVALID) color_ = background;
  captionColor_ = text;
  TTLMControl::SetColors(background, text);  // what its children's colour messages get
}

void TTLMCustomGroup::SetCtl3D(bool on) {
  ctl3d_ = on;
  Invalidate();
  Arrange();
}

RECT TTLMCustomGroup::ChildArea() const {
  RECT r = ClientRect();
  // The 3D border is two frames one pixel apart and takes 2 pixels a side. A 100 by 50 client area
  // leaves (2,2)-(98,48).
  const int in = ctl3d_ ? 2 : 1;
  InflateRect(&r, -in, -in);
  return r;
}

bool TTLMCustomGroup::DialogChar(char c) {
  const char accel = AcceleratorOf(Text());
  if (!accel || accel != std::toupper(static_cast<unsigned char>(c))) return false;
  // The accelerator focuses the first child that can take the focus.
  for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child) && IsWindowEnabled(child)) {
      SetFocus(child);
      return true;
    }
  // With no child able to take the focus, the character stays unanswered and is offered to the
  // form's other controls.
  return false;
}

LRESULT TTLMCustomGroup::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:  // also a child showing what lies under it
      win::PaintMessage(Handle(), msg, wp, [this](HDC dc, const RECT& r) { Paint(dc, r); });
      return 0;
    case WM_SETTEXT: {
      // The base stores the new text first, so the repaint shows it.
      LRESULT res = TTLMControl::HandleMessage(msg, wp, lp);
      Invalidate();
      return res;
    }
    case WM_SIZE:
      Arrange();
      break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

void TTLMCustomGroup::Paint(HDC dc, const RECT& client) {
  const std::string caption = Text();
  TEXTMETRICA tm{};
  SIZE zero{};
  GetTextExtentPoint32A(dc, "0", 1, &zero);
  GetTextMetricsA(dc, &tm);
  const int h = zero.cy;
  SIZE ext{};
  if (!caption.empty()) GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &ext);

  if (ThemesActive() && Themable() && !HasColors()) {
    PaintParentBackground(Handle(), dc, client);
    if (HTHEME theme = OpenThemeData(Handle(), L"BUTTON")) {
      const int state = Enabled() ? GBS_NORMAL : GBS_DISABLED;
      RECT frame = client;
      // Puts the frame's top line halfway down the caption: a text height of 16 gives 7.
      if (!caption.empty()) frame.top += h / 2 - 1;
      RECT text{8, 0, 8 + ext.cx, ext.cy};
      const int saved = SaveDC(dc);
      // Keeps the frame from running through the caption. The clip must be restored before the
      // text is drawn, or the text would be cut away too.
      if (!caption.empty()) ExcludeClipRect(dc, text.left, text.top, text.right, text.bottom);
      DrawThemeBackground(theme, dc, BP_GROUPBOX, state, &frame, nullptr);
      RestoreDC(dc, saved);
      if (!caption.empty()) {
        const std::wstring w = Wide(caption);
        DrawThemeText(theme, dc, BP_GROUPBOX, state, w.c_str(), static_cast<int>(w.size()), DT_SINGLELINE | DT_LEFT, 0, &text);
      }
      CloseThemeData(theme);
      return;
    }
  }
  if (color_ != CLR_INVALID) win::FillSolid(dc, client, color_);
  else PaintParentBackground(Handle(), dc, client);
  RECT frame = client;
  if (!caption.empty()) frame.top += h / 2 - 1;
  if (ctl3d_) {
    // The highlight frame lies one pixel right and down, and the shadow frame is then drawn over
    // it, which looks engraved. For 100 by 50 without a caption they are (1,1)-(100,50) and
    // (0,0)-(99,49).
    frame.left += 1, frame.top += 1;
    win::FrameSolid(dc, frame, GetSysColor(COLOR_BTNHIGHLIGHT));
    OffsetRect(&frame, -1, -1);
    win::FrameSolid(dc, frame, GetSysColor(COLOR_BTNSHADOW));
  } else {
    win::FrameSolid(dc, frame, GetSysColor(COLOR_WINDOWFRAME));
  }
  if (!caption.empty()) {
    RECT text{8, 0, 8 + ext.cx, h};
    // Painting the background again wipes the frame line behind the caption, as the text itself is
    // drawn transparently.
    if (color_ != CLR_INVALID) win::FillSolid(dc, text, color_);
    else PaintParentBackground(Handle(), dc, text);
    SetBkMode(dc, TRANSPARENT);
    // A disabled group shows grey even when it has a caption colour of its own.
    SetTextColor(dc, !Enabled() ? GetSysColor(COLOR_GRAYTEXT) : captionColor_ != CLR_INVALID ? captionColor_ : GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_LEFT);
  }
}

}  // namespace taluma::controls
