/*
 * Holds what the controls have in common: colours, transparent backgrounds, focus news, and the
 * shared record of the hovered control and the left button. A control's HandleMessage usually ends
 * in TTLMControl's, which answers colour requests first, then deals with focus and destruction,
 * and leaves the rest to the default procedure. Colours set on a control win over the themed
 * background, which in turn is used only while themes are switched on. Self-drawn controls derive
 * from TTLMPaintedControl and supply just Paint.
 */
#include "controls/Common.h"

#include <uxtheme.h>

#include <vector>

#include "controls/DialogKeys.h"
#include "controls/Hints.h"
#include "winbase/Paint.h"

namespace taluma::controls {
namespace {

bool themesActive = false;
// A plain pointer without ownership. It is dropped on WM_DESTROY and again in the destructor, so
// it never outlives its control.
TTLMControl* hotControl = nullptr;
bool leftButton = false;

}  // namespace

bool ThemesActive() { return themesActive; }
void SetThemesActive(bool on) { themesActive = on; }

bool VisualStylesAvailable() {
  // The manifest is what gives us version 6 of the common controls, and with it themed drawing.
  return FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) != nullptr && IsThemeActive() &&
         IsAppThemed();
}

// Focus rectangles and accelerator underlines are hidden until the keyboard is used. The request
// goes to the top-level window, which passes the new state down to its children.
void ShowKeyboardCues(HWND control, WPARAM key) {
  HWND form = GetAncestor(control, GA_ROOT);
  switch (key) {
    case VK_TAB: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
      SendMessageA(form, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
      break;
    case VK_MENU:
      SendMessageA(form, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
      break;
    default:
      break;
  }
}

void DrawClassically(HWND control) {
  // A class list that names no class: an empty one means "the default" to some systems.
  SetWindowTheme(control, L" ", L" ");
  // Not every system sends this itself; a control reopens its theme (none now) on it.
  SendMessageA(control, WM_THEMECHANGED, 0, 0);
}

void PaintParentBackground(HWND control, HDC dc, const RECT& r) {
  RECT area = r;
  // Without a themed parent background the area is filled with the plain button face colour, so
  // there is always something under the siblings.
  if (FAILED(DrawThemeParentBackground(control, dc, &area))) FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  // Then the siblings beneath it (later in the z-order) that it overlaps, the lowest first, each
  // printed at its place relative to this control.
  RECT mine{};
  // The overlap test needs the outer window rectangle, but drawing is relative to the client
  // origin; the two differ when the control has a border.
  GetWindowRect(control, &mine);
  POINT origin{0, 0};
  ClientToScreen(control, &origin);
  std::vector<HWND> beneath;
  for (HWND s = GetWindow(control, GW_HWNDNEXT); s; s = GetWindow(s, GW_HWNDNEXT)) {
    RECT theirs{}, both{};
    if (IsWindowVisible(s) && GetWindowRect(s, &theirs) && IntersectRect(&both, &mine, &theirs)) beneath.push_back(s);
  }
  // The list was gathered from the top down, so walking it backwards lets higher siblings cover
  // lower ones.
  for (auto it = beneath.rbegin(); it != beneath.rend(); ++it) {
    RECT theirs{};
    GetWindowRect(*it, &theirs);
    const int saved = SaveDC(dc);
    // The clip must be set before the origin moves, because r is in this control's coordinates.
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    // A sibling at screen x 130 under a control whose client area starts at 100 is printed 30 to
    // the right.
    OffsetViewportOrgEx(dc, theirs.left - origin.x, theirs.top - origin.y, nullptr);
    SendMessageA(*it, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    RestoreDC(dc, saved);
  }
}

// Returns true when the message is answered and result holds the reply; on false the caller must
// pass the message on. The parts flags say which messages this kind of control wants handled.
bool ThemedBackground(TTLMControl& c, UINT msg, WPARAM wp, unsigned parts, LRESULT& result) {
  if (c.AnswerColour(msg, wp, result)) return true;
  if (!ThemesActive()) return false;
  HWND control = c.Handle();
  const bool colour = (msg == win::kReflect + WM_CTLCOLORSTATIC && (parts & kThemedStatic)) ||
                      (msg == win::kReflect + WM_CTLCOLORBTN && (parts & kThemedButton));
  if (colour) {
    HDC dc = reinterpret_cast<HDC>(wp);
    RECT r{};
    GetClientRect(control, &r);
    PaintParentBackground(control, dc, r);
    SetBkMode(dc, TRANSPARENT);
    // The background is already painted into the DC, and the null brush keeps the control from
    // filling over it.
    result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return true;
  }
  if (msg == WM_ERASEBKGND && (parts & kThemedErase)) {
    result = 1;
    return true;
  }
  if (msg == WM_KEYDOWN && (parts & kThemedKeyCues)) ShowKeyboardCues(control, wp);
  return false;
}

void TTLMControl::SetColors(COLORREF background, COLORREF text) {
  background_ = background;
  text_ = text;
  // With CLR_INVALID no brush is made, and AnswerColour takes the missing brush to mean that only
  // a text colour was set.
  brush_.Reset(background != CLR_INVALID ? CreateSolidBrush(background) : nullptr);
  win::SetBackgroundBrush(Handle(), brush_.Get());
  // Themed drawing ignores the colours given in reply to colour messages for many controls, so the
  // theme is turned off here.
  if (HasColors()) DrawClassically(Handle());
  Invalidate(true);
}

bool TTLMControl::AnswerColour(UINT msg, WPARAM wp, LRESULT& result) const {
  if (!HasColors()) return false;
  // Reflected requests are mapped back to their plain numbers, so both forms pass the same tests
  // below.
  if (msg >= win::kReflect + WM_CTLCOLORMSGBOX && msg <= win::kReflect + WM_CTLCOLORSTATIC) msg -= win::kReflect;
  if (msg != WM_CTLCOLORLISTBOX && msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLORBTN)
    return false;
  HDC dc = reinterpret_cast<HDC>(wp);
  if (text_ != CLR_INVALID) SetTextColor(dc, text_);
  if (!brush_) {
    // Only a text colour: the background the control would have had.
    const int sys = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
    SetBkColor(dc, GetSysColor(sys));
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(sys));
    return true;
  }
  SetBkColor(dc, background_);
  result = reinterpret_cast<LRESULT>(brush_.Get());
  return true;
}

LRESULT TTLMControl::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // The colour messages of this control (reflected by whatever parent it sits in) and of its own
  // inner windows; those of a child control of ours go on to that child.
  const bool reflectedColour = msg >= win::kReflect + WM_CTLCOLORMSGBOX && msg <= win::kReflect + WM_CTLCOLORSTATIC;
  // For these messages lp is the window asking. One that belongs to a Window object is a control
  // in its own right and gets its own say.
  const bool innerColour = msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC &&
                           !win::Window::FromHandle(reinterpret_cast<HWND>(lp));
  if (LRESULT r = 0; (reflectedColour || innerColour) && AnswerColour(msg, wp, r)) return r;
  switch (msg) {
    case WM_SETFOCUS: {
      // The default handling comes first, so the control has finished taking the focus before the
      // buttons of the form recompute which is the default.
      LRESULT r = DefaultProc(msg, wp, lp);
      NotifyFocusChanged(GetAncestor(Handle(), GA_ROOT), Handle());
      return r;
    }
    case WM_DESTROY:
      ForgetHotControl(this);
      ForgetControlHint(Handle());
      break;
    default:
      break;
  }
  return DefaultProc(msg, wp, lp);
}

TTLMControl::~TTLMControl() { ForgetHotControl(this); }

// A null handle gives false, so this may be asked before the window exists. IsWindowVisible also
// requires every parent to be visible.
bool TTLMControl::CanFocus() const {
  HWND h = Handle();
  return h && IsWindowVisible(h) && IsWindowEnabled(h);
}

TTLMControl* HotControl() { return hotControl; }
void SetHotControl(TTLMControl* c) { hotControl = c; }
void ForgetHotControl(TTLMControl* c) {
  // The comparison matters when a leave arrives late: if another control has become hot meanwhile,
  // its entry stays.
  if (hotControl == c) hotControl = nullptr;
}

bool LeftButtonDown() { return leftButton; }
void NoteMouseMessage(const MSG& msg) {
  // The second press of a double click arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so
  // both count as down.
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) leftButton = true;
  else if (msg.message == WM_LBUTTONUP) leftButton = false;
}

TTLMPaintedControl::~TTLMPaintedControl() { Destroy(); }

bool TTLMPaintedControl::CreatePainted(const char* cls, HWND parent, const win::Place& p, int id) {
  if (!win::RegisterWindowClass({cls})) return false;
  return CreateOwn(cls, parent, WS_CHILD | WS_VISIBLE, 0, p, {}, id);
}

LRESULT TTLMPaintedControl::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      // Claiming the background is erased avoids flicker, but obliges each Paint to cover the
      // whole client area.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      // WM_PRINTCLIENT shares this path, so the control also appears when a sibling above prints
      // it through PaintParentBackground.
      win::PaintMessage(Handle(), msg, wp, [this](HDC dc, const RECT& r) { Paint(dc, r); });
      return 0;
    case WM_LBUTTONUP:
      // A derived class that handles WM_LBUTTONUP without calling this version loses its click.
      FireClick();
      return 0;
    default:
      return TTLMControl::HandleMessage(msg, wp, lp);
  }
}

}  // namespace taluma::controls
