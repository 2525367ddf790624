/*
 * Walks the registered controls of a form to offer them dialog keys or tell them about focus.
 * TranslateDialogKey reports each message to NoteMouseMessage before any early return, then offers
 * plain Enter, Escape or an Alt character until one control accepts. NotifyFocusChanged uses the
 * same walk but lets it run to the end.
 */
#include "controls/DialogKeys.h"

#include "controls/Common.h"

namespace taluma::controls {
namespace {

// EnumChildWindows also visits nested windows, so controls inside groups are reached. A true
// result from f ends the walk.
template <class F>
void ForEachControl(HWND form, F&& f) {
  struct Ctx {
    F* f;
    bool done;
  } ctx{&f, false};
  EnumChildWindows(
      form,
      [](HWND h, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        if (auto* ctl = dynamic_cast<TTLMControl*>(win::Window::FromHandle(h))) {
          if ((*c->f)(*ctl)) {
            c->done = true;
            return FALSE;
          }
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
}

// GetKeyState sets the sign bit for a held key, so the combined value is negative when Shift, Ctrl
// or Alt is down.
bool ShiftHeld() {
  return (GetKeyState(VK_SHIFT) | GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) < 0;
}

}  // namespace

bool TranslateDialogKey(const MSG& msg) {
  NoteMouseMessage(msg);
  if (!msg.hwnd) return false;
  HWND form = GetAncestor(msg.hwnd, GA_ROOT);
  if (!form) return false;
  bool handled = false;
  if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
    if (ShiftHeld()) return false;
    // A multi-line edit that wants returns keeps Enter for itself.
    if (msg.wParam == VK_RETURN && (SendMessageA(msg.hwnd, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS))
      return false;
    ForEachControl(form, [&](TTLMControl& c) { return handled = c.DialogKey(msg.wParam); });
  } else if (msg.message == WM_SYSCHAR) {
    const char ch = static_cast<char>(msg.wParam);
    ForEachControl(form, [&](TTLMControl& c) { return handled = c.DialogChar(ch); });
  }
  return handled;
}

void NotifyFocusChanged(HWND form, HWND focused) {
  ForEachControl(form, [&](TTLMControl& c) {
    c.FocusChanged(focused);
    return false;
  });
}

}  // namespace taluma::controls
