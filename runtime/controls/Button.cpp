/*
 * Wraps the system push button and check box, adding click handlers, default and cancel keys,
 * accelerators and a modal result to them. Mouse clicks come back from the parent as reflected
 * WM_COMMAND messages, while keys come through DialogKey and DialogChar; for the push button all
 * three routes end in Click. Which button answers Enter depends on the focus: FocusChanged
 * recomputes isDefaultNow_ and UpdateStyle makes the system button look the part.
 */
#include "controls/Button.h"

#include <cctype>

#include "winbase/Paint.h"

namespace taluma::controls {
namespace {

constexpr char kModalResultProp[] = "Taluma.ModalResult";

// Hover tracking shared by the button and the bitmap: only while someone listens, no repaint.
void TrackHover(TTLMControl& c, bool& hover, LPARAM lp) {
  // The coordinates are signed 16-bit values: 0xFFFF must become -1, not 65535, when the mouse is
  // left of or above the control.
  const POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  RECT r = c.ClientRect();
  // While a pressed button holds the mouse capture, moves outside it arrive here too and must not
  // count as entering.
  if (PtInRect(&r, pt)) {
    if (!hover && c.OnMouseEnter) {
      hover = true;
      SetHotControl(&c);
      TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, c.Handle(), 0};
      TrackMouseEvent(&t);
      c.OnMouseEnter();
    }
  }
}

}  // namespace

// A doubled '&' stands for a literal one and is skipped as a pair, so "Cut && &Paste" gives 'P'. A
// lone '&' at the very end has no character after it and gives 0.
char AcceleratorOf(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

int FormModalResult(HWND form) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(form, kModalResultProp)));
}

TTLMButton::~TTLMButton() { Destroy(); }

bool TTLMButton::Create(HWND parent, const std::string& caption, const win::Place& p, int id) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  if (!CreateSystem("BUTTON", parent, style, 0, p, caption, id)) return false;
  isDefaultNow_ = default_;
  return true;
}

void TTLMButton::SetDefault(bool on) {
  default_ = on;
  if (!Handle()) return;
  HWND focus = GetFocus();
  // The focus counts only when it lies in the same top-level window; otherwise the button is
  // judged as if nothing had the focus.
  FocusChanged(focus && GetAncestor(focus, GA_ROOT) == GetAncestor(Handle(), GA_ROOT) ? focus : nullptr);
}

void TTLMButton::UpdateStyle() {
  const LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
  const bool looksDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  // Only switch when it differs: BM_SETSTYLE repaints the button every time.
  if (looksDefault != isDefaultNow_)
    SendMessageA(Handle(), BM_SETSTYLE, isDefaultNow_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TTLMButton::FocusChanged(HWND focused) {
  auto* other = dynamic_cast<TTLMButton*>(win::Window::FromHandle(focused));
  // A focused TTLMButton takes over the default role from the others. When the focus is on
  // something else, the role returns to the button with default_ set.
  isDefaultNow_ = other ? other == this : default_;
  UpdateStyle();
}

void TTLMButton::Click() {
  // Stored before FireClick, so an OnClick handler can already read it with FormModalResult. A
  // result of 0 leaves an earlier value in place.
  if (modalResult_) SetPropA(GetAncestor(Handle(), GA_ROOT), kModalResultProp,
                             reinterpret_cast<HANDLE>(static_cast<INT_PTR>(modalResult_)));
  FireClick();
}

bool TTLMButton::DialogKey(WPARAM vk) {
  // Returning false leaves the key unhandled, which is also the answer of a hidden or disabled
  // button.
  if (!((vk == VK_RETURN && isDefaultNow_) || (vk == VK_ESCAPE && cancel_)) || !CanFocus()) return false;
  Click();
  return true;
}

bool TTLMButton::DialogChar(char c) {
  const char accel = AcceleratorOf(Text());
  if (!accel || accel != std::toupper(static_cast<unsigned char>(c)) || !CanFocus()) return false;
  Click();
  return true;
}

LRESULT TTLMButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case win::kReflect + WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED) Click();
      return 0;
    case WM_MOUSEMOVE:
      TrackHover(*this, hover_, lp);
      break;
    case WM_MOUSELEAVE:
      if (hover_) {
        hover_ = false;
        ForgetHotControl(this);
        if (OnMouseLeave) OnMouseLeave();
      }
      break;
    default:
      break;
  }
  // Showing the key cues on WM_KEYDOWN does not count as handling it, so the key still reaches the
  // system button.
  if (LRESULT r = 0; ThemedBackground(*this, msg, wp, kThemedButton | kThemedKeyCues, r)) return r;
  return TTLMControl::HandleMessage(msg, wp, lp);
}

TTLMCheck::~TTLMCheck() { Destroy(); }

bool TTLMCheck::Create(HWND parent, const std::string& caption, const win::Place& p, int id) {
  // BS_AUTOCHECKBOX makes the system flip the mark before it reports the click, so an OnClick
  // handler reading Checked sees the new state.
  return CreateSystem("BUTTON", parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, p, caption, id);
}

LRESULT TTLMCheck::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case win::kReflect + WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED) FireClick();
      return 0;
    default:
      break;
  }
  // The system asks for a check box's colours with WM_CTLCOLORSTATIC, hence kThemedStatic here
  // where the push button passes kThemedButton.
  if (LRESULT r = 0; ThemedBackground(*this, msg, wp, kThemedErase | kThemedStatic | kThemedKeyCues, r)) return r;
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
