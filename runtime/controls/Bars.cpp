/*
 * Wraps the system status bar and track bar, adding aligned panel texts, a remembered range,
 * clicks and backgrounds that match the Windows theme. Calls go to the system control as messages;
 * its own messages pass through HandleMessage, which handles a few and leaves the rest to
 * TTLMControl. The track bar also handles its scroll and custom-draw notifications there, in
 * reflected form. SetPanels should come before SetPanelText, which reads the stored alignments.
 */
#include "controls/Bars.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <utility>

namespace taluma::controls {

// ---- Status bar

TTLMStatus::~TTLMStatus() { Destroy(); }

bool TTLMStatus::Create(HWND parent, bool sizeGrip, int id) {
  const DWORD style = WS_CHILD | WS_VISIBLE | (sizeGrip ? SBARS_SIZEGRIP : 0);
  // The place is all zeros because a status bar works out its own position and size from its
  // parent.
  if (!CreateSystem(STATUSCLASSNAMEA, parent, style, 0, {0, 0, 0, 0}, {}, id)) return false;
  SetFont(win::StatusFont());
  return true;
}

void TTLMStatus::SetPanels(const std::vector<int>& rightEdges, const std::vector<TextAlign>& aligns) {
  aligns_ = aligns;
  SendMessageA(Handle(), SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data()));
}

// A panel without a stored alignment counts as left. With alignments {Left, Centre}, panel 1 gets
// "\tReady" for "Ready", while panel 2 gets the text unchanged.
void TTLMStatus::SetPanelText(int panel, const std::string& text) const {
  // The status bar centres a text given with a leading tab, right-aligns one with two.
  const TextAlign a = panel >= 0 && static_cast<std::size_t>(panel) < aligns_.size() ? aligns_[static_cast<std::size_t>(panel)]
                                                                                       : TextAlign::Left;
  const std::string lead = a == TextAlign::Centre ? "\t" : a == TextAlign::Right ? "\t\t" : "";
  SendMessageA(Handle(), SB_SETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>((lead + text).c_str()));
}

void TTLMStatus::SetSimpleText(const std::string& text) const {
  // Simple mode shows one text across the bar in place of the panels; SB_SIMPLEID addresses that
  // text.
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

// Destroying the window here, while the object is still a TTLMTrackbar, lets its own HandleMessage
// see the last messages; from a base destructor the virtual call would no longer reach it.
TTLMTrackbar::~TTLMTrackbar() { Destroy(); }

bool TTLMTrackbar::Create(HWND parent, const win::Place& p, bool vertical, int id, DWORD ticks) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS | (vertical ? TBS_VERT : TBS_HORZ) | ticks;
  if (!CreateSystem(TRACKBAR_CLASSA, parent, style, 0, p, {}, id)) return false;
  // The range is sent again once the window exists.
  SetRange(min_, max_);
  SendMessageA(Handle(), TBM_SETPAGESIZE, 0, 10);
  return true;
}

// Works before Create too: the values are kept and sent once the window exists. Only the second
// message asks for a redraw, so the bar is not painted with half the new range.
void TTLMTrackbar::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  if (Handle()) SendMessageA(Handle(), TBM_SETRANGEMIN, FALSE, min), SendMessageA(Handle(), TBM_SETRANGEMAX, TRUE, max);
}

LRESULT TTLMTrackbar::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case win::kReflect + WM_HSCROLL:
    case win::kReflect + WM_VSCROLL:
      // TB_ENDTRACK comes when a movement ends, so a drag fires one click and not one for each
      // step.
      if (LOWORD(wp) == TB_ENDTRACK) FireClick();
      return 0;
    case win::kReflect + WM_NOTIFY: {
      auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(lp);
      if (!ThemesActive() || cd->hdr.code != NM_CUSTOMDRAW) return 0;
      // Without this answer the control would not send the item stages handled below.
      if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (cd->dwDrawStage == CDDS_ITEMPREPAINT) {
        const bool focused = GetFocus() == Handle();
        RECT r = ClientRect();
        if (cd->dwItemSpec == TBCD_TICS) {
          // The system draws the channel before the ticks: painting the whole client area here
          // would wipe it out, so the channel's rectangle is kept out of the parent's background.
          if (focused) InflateRect(&r, -1, -1);
          RECT channel{};
          SendMessageA(Handle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
          // For example, a reported channel of left 8, top 10, right 150, bottom 14 becomes left
          // 10, top 8, right 14, bottom 150.
          if (GetWindowLongPtrA(Handle(), GWL_STYLE) & TBS_VERT) {
            // A vertical bar reports its channel as if it lay horizontally.
            std::swap(channel.left, channel.top);
            std::swap(channel.right, channel.bottom);
          }
          // The system goes on drawing with this device context, so the clipping must be undone.
          const int saved = SaveDC(cd->hdc);
          ExcludeClipRect(cd->hdc, channel.left, channel.top, channel.right, channel.bottom);
          PaintParentBackground(Handle(), cd->hdc, r);
          RestoreDC(cd->hdc, saved);
        } else if (cd->dwItemSpec == TBCD_CHANNEL) {
          // The band spans the client's width but only the channel's rows. With the focus, the
          // outermost columns are left out.
          RECT band = r;
          band.top = cd->rc.top;
          band.bottom = cd->rc.bottom;
          if (focused) InflateRect(&band, -1, 0);
          PaintParentBackground(Handle(), cd->hdc, band);
        }
      }
      // The system still draws the part itself, on top of the background just painted.
      return CDRF_DODEFAULT;
    }
    default:
      break;
  }
  if (LRESULT r = 0; ThemedBackground(*this, msg, wp, kThemedKeyCues, r)) return r;
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
