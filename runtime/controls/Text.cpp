/*
 * Shows a caption in a system static control, with its own size, colours and accelerator key.
 * Alignment and wrapping go into the window style through ApplyStyle, colours are applied when the
 * reflected WM_CTLCOLORSTATIC asks for them, and FitToText follows changes of text and font.
 * DialogChar is the keyboard path: it moves the focus from the caption to the control after it.
 */
#include "controls/Text.h"

#include <windowsx.h>

#include <cctype>

#include "controls/Button.h"

namespace taluma::controls {

TTLMText::~TTLMText() { Destroy(); }

bool TTLMText::Create(HWND parent, const std::string& caption, const win::Place& p, bool wrap, int id) {
  wrap_ = wrap;
  // A width of 0 asks for a window that follows its text.
  autoSize_ = p.width == 0;
  if (!CreateSystem("STATIC", parent, WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, p, caption, id)) return false;
  ApplyStyle();
  FitToText();
  return true;
}

void TTLMText::ApplyStyle() {
  // The type is a number within the mask, not separate flags, so the old one is cleared before
  // another is put in. SS_NOTIFY lies outside the mask and stays.
  LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK);
  // A right or centred caption always wraps in the system's static; only the left one can refuse.
  switch (align_) {
    case TextAlign::Right: style |= SS_RIGHT; break;
    case TextAlign::Centre: style |= SS_CENTER; break;
    case TextAlign::Left: style |= wrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP; break;
  }
  SetWindowLongPtrA(Handle(), GWL_STYLE, style);
  Invalidate(true);
}

void TTLMText::FitToText() {
  if (!autoSize_ || !Handle()) return;
  const std::string text = Text();
  win::WindowDC dc(Handle());
  win::SelectObjectRestorer keep(dc.Get(), Font());
  RECT r{0, 0, 0, 0};
  // An empty caption is measured as a space to keep the height of a line. Without DT_WORDBREAK
  // only line breaks in the text itself start a new line.
  DrawTextA(dc.Get(), text.empty() ? " " : text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  SetWindowPos(Handle(), nullptr, 0, 0, r.right, r.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TTLMText::SetCaption(const std::string& caption) {
  SetText(caption);
  FitToText();
}

void TTLMText::SetAutoSize(bool on) {
  autoSize_ = on;
  FitToText();
}

void TTLMText::SetWordWrap(bool on) {
  wrap_ = on;
  ApplyStyle();
}

void TTLMText::SetAlignment(TextAlign a) {
  align_ = a;
  ApplyStyle();
}

void TTLMText::SetTransparent(bool on) {
  transparent_ = on;
  Invalidate(true);
}

void TTLMText::SetBackground(COLORREF c) {
  // The control keeps the brush because each paint hands it out again. SetTransparent(true) leaves
  // it in place, so turning transparency off brings the colour back.
  background_.Reset(CreateSolidBrush(c));
  backgroundColour_ = c;
  transparent_ = false;
  Invalidate(true);
}

void TTLMText::SetTextColor(COLORREF c) {
  text_ = c;
  Invalidate(true);
}

bool TTLMText::DialogChar(char c) {
  const char accel = AcceleratorOf(Text());
  if (!accel || accel != std::toupper(static_cast<unsigned char>(c)) || !IsWindowVisible(Handle())) return false;
  struct Next {
    LONG_PTR after, best = 0;
    HWND window = nullptr;
  } next{GetWindowLongPtrA(Handle(), GWLP_ID)};
  EnumChildWindows(
      GetAncestor(Handle(), GA_ROOT),
      [](HWND h, LPARAM lp) -> BOOL {
        auto& n = *reinterpret_cast<Next*>(lp);
        const LONG_PTR id = GetWindowLongPtrA(h, GWLP_ID);
        // Picks the lowest id above the caption's own among visible, enabled tab stops, whatever
        // order the windows come in: for caption 10 and controls 12, 11 and 15 it takes 11.
        if (id > n.after && (!n.window || id < n.best) && (GetWindowLongPtrA(h, GWL_STYLE) & WS_TABSTOP) &&
            IsWindowVisible(h) && IsWindowEnabled(h))
          n.best = id, n.window = h;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&next));
  if (!next.window) return false;
  SetFocus(next.window);
  // Fields that accept EM_SETSEL get their whole text selected, as when tabbing into them.
  if (SendMessageA(next.window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(next.window, EM_SETSEL, 0, -1);
  return true;
}

LRESULT TTLMText::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case win::kReflect + WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wp);
      if (text_ != CLR_INVALID) ::SetTextColor(dc, text_);
      if (transparent_ || !background_) {
        // Transparent: the parent's own background under the caption, repainted with every change.
        RECT r = ClientRect();
        if (transparent_) PaintParentBackground(Handle(), dc, r);
        SetBkMode(dc, TRANSPARENT);
        // The empty brush keeps the static from erasing the background just painted.
        if (transparent_) return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        break;
      }
      SetBkColor(dc, backgroundColour_);
      return reinterpret_cast<LRESULT>(background_.Get());
    }
    case win::kReflect + WM_COMMAND:
      if (HIWORD(wp) == STN_CLICKED) FireClick();
      return 0;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      if (OnMouseDown) OnMouseDown(msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      // The press goes on to the static control, which makes the STN_CLICKED handled above from
      // it.
      break;
    case WM_SETFONT: {
      // The new font must be in place before the text is measured with it.
      LRESULT r = TTLMControl::HandleMessage(msg, wp, lp);
      FitToText();
      return r;
    }
    default:
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
