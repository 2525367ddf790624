/*
 * Joins a system edit and an up-down in one window, with the edit's text as the value: Value reads
 * it back on each call, and last_ holds the number last set or reported. Typing arrives as
 * EN_CHANGE, a button or arrow key as UDN_DELTAPOS through Step, and both report only a clamped
 * value that differs from last_. updating_ keeps the EN_CHANGE caused by SetValue from passing for
 * typing.
 */
#include "controls/SpinEdit.h"

#include <commctrl.h>

#include <climits>
#include <cstdlib>

namespace taluma::controls {
namespace {
constexpr char kClass[] = "TTLMSpinEdit";
constexpr int kEditId = 1, kUpDownId = 2;
// The up-down keeps a wide range around 0 and never moves: every step is cancelled and applied to
// our value instead, so the buttons work the same at any value and the limits are ours alone.
constexpr int kUpDownRange = 1000000;
}  // namespace

TTLMSpinEdit::~TTLMSpinEdit() { Destroy(); }

bool TTLMSpinEdit::Create(HWND parent, const win::Place& p, int id) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&icc);
  if (!win::RegisterWindowClass({kClass})) return false;
  if (!CreateOwn(kClass, parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, p, {}, id)) return false;
  HINSTANCE inst = GetModuleHandleA(nullptr);
  edit_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "0", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                          Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), inst, nullptr);
  // Without UDS_SETBUDDYINT and an alignment style the up-down neither writes the edit's text nor
  // places itself; SetValue and Layout do that.
  updown_ = CreateWindowExA(0, UPDOWN_CLASSA, nullptr, WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, 0, 0, 0, 0, Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kUpDownId)), inst, nullptr);
  if (!edit_ || !updown_) return false;
  SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  SendMessageA(updown_, UDM_SETRANGE32, static_cast<WPARAM>(-kUpDownRange), kUpDownRange);
  SendMessageA(updown_, UDM_SETPOS32, 0, 0);
  // The buddy lets the arrow keys in the field step the value.
  SendMessageA(updown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
  // A WM_SIZE sent while the outer window was being made came before these two existed, so they
  // are placed here.
  Layout();
  SetValue(0);
  return true;
}

// Takes a long long so that a step past the int range is cut, not wrapped: without limits,
// 2147483647 plus 1 gives 2147483647. With limits 0 and 10, 12 gives 10.
int TTLMSpinEdit::Clamp(long long v) const {
  if (min_ != max_) {
    if (v < min_) v = min_;
    else if (v > max_) v = max_;
  }
  return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

void TTLMSpinEdit::SetValue(int v) {
  last_ = Clamp(v);
  updating_ = true;
  SetWindowTextA(edit_, std::to_string(last_).c_str());
  updating_ = false;
}

int TTLMSpinEdit::Value() const {
  char buffer[32] = {};
  GetWindowTextA(edit_, buffer, sizeof buffer);
  char* end = nullptr;
  const long long v = std::strtoll(buffer, &end, 10);
  // No digits were read, as with an empty field or a lone minus. Text after a number is ignored:
  // 12ab reads as 12.
  if (end == buffer) return Clamp(min_);
  return Clamp(v);
}

void TTLMSpinEdit::SetEditable(bool on) const { SendMessageA(edit_, EM_SETREADONLY, !on, 0); }

void TTLMSpinEdit::Layout() const {
  const RECT c = ClientRect();
  const int w = GetSystemMetrics(SM_CXVSCROLL);
  MoveWindow(edit_, 0, 0, c.right - w > 0 ? c.right - w : 0, c.bottom, TRUE);
  MoveWindow(updown_, c.right - w > 0 ? c.right - w : 0, 0, w, c.bottom, TRUE);
}

void TTLMSpinEdit::Step(int delta) {
  // A read-only field still steps: NOEDIT only stops typing.
  const int v = Clamp(static_cast<long long>(Value()) + static_cast<long long>(delta) * increment_);
  // Compared before SetValue overwrites last_. At a maximum of 10 a step up gives 10 again and
  // reports nothing.
  const bool changed = v != last_;
  SetValue(v);
  if (changed) FireClick();
}

LRESULT TTLMSpinEdit::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      Layout();
      break;
    case WM_SETFONT:
      // The font can be set before the edit exists; Create then hands it over.
      if (edit_) SendMessageA(edit_, WM_SETFONT, wp, lp);
      break;
    case WM_SETFOCUS:
      SetFocus(edit_);
      return 0;
    case WM_ENABLE:
      EnableWindow(edit_, static_cast<BOOL>(wp));
      EnableWindow(updown_, static_cast<BOOL>(wp));
      break;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lp) == edit_ && HIWORD(wp) == EN_CHANGE && !updating_) {
        // The text is left alone during typing: with limits 0 and 10, typing 50 reports 10, and
        // the field shows 50 until SetValue next writes it.
        const int v = Value();
        if (v != last_) {
          last_ = v;
          FireClick();
        }
      }
      return 0;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (hdr->hwndFrom == updown_ && hdr->code == static_cast<UINT>(UDN_DELTAPOS)) {
        // iDelta carries direction and size: with an increment of 5, an iDelta of -2 takes 10 off.
        Step(reinterpret_cast<const NMUPDOWN*>(lp)->iDelta);
        return 1;  // cancelled: the up-down stays at 0
      }
      break;
    }
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
