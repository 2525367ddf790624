/*
 * Wraps the system edit and rebuilds its window when a style setting changes. The setters store a
 * flag and call Recreate, which asks Style for the new bits; before Create they only store it.
 */
#include "controls/Edit.h"

#include <windowsx.h>

namespace taluma::controls {

TTLMEdit::~TTLMEdit() { Destroy(); }

DWORD TTLMEdit::Style() const {
  DWORD s = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  if (wantReturns_) s |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
  if (wordWrap_) s &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  // Wrapped text has no horizontal overflow, so only the vertical bar is added then.
  if (scrollBars_) s |= WS_VSCROLL | (wordWrap_ ? 0 : WS_HSCROLL);
  return s;
}

bool TTLMEdit::Create(HWND parent, const std::string& text, const win::Place& p, int id) {
  parent_ = parent;
  id_ = id;
  return CreateSystem("EDIT", parent, Style(), WS_EX_CLIENTEDGE, p, text, id);
}

void TTLMEdit::Recreate() {
  if (!Handle()) return;
  // Text, place and font must be read before Destroy, as they go with the old window.
  const std::string text = Text();
  const win::Place p = PlaceInParent();
  HFONT font = Font();
  Destroy();
  CreateSystem("EDIT", parent_, Style(), WS_EX_CLIENTEDGE, p, text, id_);
  if (font) SetFont(font);
}

void TTLMEdit::SetWantReturns(bool on) {
  if (wantReturns_ != on) wantReturns_ = on, Recreate();
}
void TTLMEdit::SetWordWrap(bool on) {
  if (wordWrap_ != on) wordWrap_ = on, Recreate();
}
void TTLMEdit::SetScrollBars(bool on) {
  if (scrollBars_ != on) scrollBars_ = on, Recreate();
}

LRESULT TTLMEdit::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE: {
      LRESULT code = TTLMControl::HandleMessage(msg, wp, lp);
      // The flag overrides the system's answer both ways, since a multi-line edit may ask for Tab
      // itself.
      return wantTabs_ ? code | DLGC_WANTTAB : code & ~static_cast<LRESULT>(DLGC_WANTTAB);
    }
    case win::kReflect + WM_COMMAND:
      if (HIWORD(wp) == EN_KILLFOCUS && OnExit) OnExit();
      return 0;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      // The press still goes on to the edit, which sets the caret.
      break;
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
