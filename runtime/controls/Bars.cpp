#include "controls/Bars.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

namespace taluma::controls {

// ---- Status bar

TTLMStatus::~TTLMStatus() { Destroy(); }

bool TTLMStatus::Create(HWND parent, bool sizeGrip, int id) {
  const DWORD style = WS_CHILD | WS_VISIBLE | (sizeGrip ? SBARS_SIZEGRIP : 0);
  if (!CreateSystem(STATUSCLASSNAMEA, parent, style, 0, {0, 0, 0, 0}, {}, id)) return false;
  SetFont(win::StatusFont());
  return true;
}

void TTLMStatus::SetPanels(const std::vector<int>& rightEdges) const {
  SendMessageA(Handle(), SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data()));
}

void TTLMStatus::SetPanelText(int panel, const std::string& text) const {
  SendMessageA(Handle(), SB_SETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.c_str()));
}

void TTLMStatus::SetSimpleText(const std::string& text) const {
  SendMessageA(Handle(), SB_SIMPLE, TRUE, 0);
  SendMessageA(Handle(), SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT TTLMStatus::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      if (ThemesActive()) {
        if (HTHEME theme = OpenThemeData(Handle(), L"STATUS")) {
          RECT r = ClientRect();
          DrawThemeBackground(theme, reinterpret_cast<HDC>(wp), 0, 0, &r, nullptr);
          CloseThemeData(theme);
          return 1;
        }
      }
      break;
    case WM_NCCALCSIZE:
      // Growing or shrinking must redraw the whole bar, or the grip leaves traces.
      if (ThemesActive() && wp) return TTLMControl::HandleMessage(msg, wp, lp) | WVR_REDRAW;
      break;
    case WM_LBUTTONUP:
      FireClick();
      break;
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

// ---- Track bar

int ArrowHeight() { return GetSystemMetrics(SM_CYVSCROLL); }

TTLMTrackbar::~TTLMTrackbar() { Destroy(); }

bool TTLMTrackbar::Create(HWND parent, const win::Place& p, bool vertical, int id) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS | (vertical ? TBS_VERT : TBS_HORZ);
  if (!CreateSystem(TRACKBAR_CLASSA, parent, style, 0, p, {}, id)) return false;
  // The range is sent again once the window exists.
  SetRange(min_, max_);
  SendMessageA(Handle(), TBM_SETPAGESIZE, 0, 10);
  return true;
}

void TTLMTrackbar::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  if (Handle()) SendMessageA(Handle(), TBM_SETRANGEMIN, FALSE, min), SendMessageA(Handle(), TBM_SETRANGEMAX, TRUE, max);
}

LRESULT TTLMTrackbar::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case win::kReflect + WM_HSCROLL:
    case win::kReflect + WM_VSCROLL:
      if (LOWORD(wp) == TB_ENDTRACK) FireClick();
      return 0;
    case win::kReflect + WM_NOTIFY: {
      auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(lp);
      if (!ThemesActive() || cd->hdr.code != NM_CUSTOMDRAW) return 0;
      if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (cd->dwDrawStage == CDDS_ITEMPREPAINT) {
        const bool focused = GetFocus() == Handle();
        RECT r = ClientRect();
        if (cd->dwItemSpec == TBCD_TICS) {
          if (focused) InflateRect(&r, -1, -1);
          PaintParentBackground(Handle(), cd->hdc, r);
        } else if (cd->dwItemSpec == TBCD_CHANNEL) {
          RECT band = r;
          band.top = cd->rc.top;
          band.bottom = cd->rc.bottom;
          if (focused) InflateRect(&band, -1, 0);
          PaintParentBackground(Handle(), cd->hdc, band);
        }
      }
      return CDRF_DODEFAULT;
    }
    case WM_KEYDOWN:
      if (ThemesActive()) ShowKeyboardCues(Handle(), wp);
      break;
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

// ---- Hint window

TTLMHintWindow::~TTLMHintWindow() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool TTLMHintWindow::Create(HWND owner) {
  owner_ = owner;
  hwnd_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                          0, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!hwnd_) return false;
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(win::StatusFont()), FALSE);
  SendMessageA(hwnd_, TTM_SETMAXTIPWIDTH, 0, 400);
  return true;
}

void TTLMHintWindow::Add(HWND control, const std::string& text) {
  TTTOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = owner_;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  std::string copy = text;
  ti.lpszText = copy.data();
  SendMessageA(hwnd_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace taluma::controls
