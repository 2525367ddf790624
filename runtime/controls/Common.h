#pragma once
// What all the element controls share: the themed flag, the hot control, keyboard cues, and the
// base class through which the owner's dialog asks them about focus and dialog keys.
#include <windows.h>

#include <shellapi.h>

#include <functional>

#include "winbase/Handle.h"
#include "winbase/Window.h"

namespace taluma::controls {

// False until the first dialog decides (visual-styles manifest present and themes available).
bool ThemesActive();
void SetThemesActive(bool on);
// True when this program runs with visual styles (manifest, themes on): the dialog's test.
bool VisualStylesAvailable();

// Tab or an arrow shows the focus rectangles of the form, Alt its accelerators.
void ShowKeyboardCues(HWND control, WPARAM key);

// Draws `control` classically from now on, whatever the visual styles (a control with colours of its
// own: themes paint theirs).
void DrawClassically(HWND control);

// Draws what lies under `control` into `dc` (a DC of the control's client area): the parent's
// background and the sibling windows beneath it that it overlaps.
void PaintParentBackground(HWND control, HDC dc, const RECT& r);

// The themed look every wrapped system control shares. With themes on: kThemedErase answers the
// background erase as done; kThemedStatic / kThemedButton answer the reflected static / button colour
// message by painting the parent's background and handing back an empty brush (the control shows
// the form through); kThemedKeyCues shows the keyboard cues on key-down. True, with `result`, when
// the message is fully answered; a key-down still goes on to the control.
enum ThemedParts : unsigned { kThemedErase = 1, kThemedStatic = 2, kThemedButton = 4, kThemedKeyCues = 8 };
class TTLMControl;
// A control with colours of its own (SetColors) answers the colour messages with them instead.
bool ThemedBackground(TTLMControl& control, UINT msg, WPARAM wp, unsigned parts, LRESULT& result);

using Notify = std::function<void()>;
// Button: 0 left, 1 right, 2 middle; point in the control's client coordinates.
using MouseNotify = std::function<void(int button, int x, int y)>;

class TTLMControl : public win::Window {
 public:
  ~TTLMControl() override;
  Notify OnClick;
  Notify OnMouseEnter;
  Notify OnMouseLeave;
  MouseNotify OnMouseDown;

  // Enter/Escape seen by the form: answer true when this control acts on it.
  virtual bool DialogKey(WPARAM /*vk*/) { return false; }
  // A character typed with Alt (or without, on a form without an edit): an accelerator.
  virtual bool DialogChar(char /*c*/) { return false; }
  // Focus moved to `focused` somewhere in this control's form.
  virtual void FocusChanged(HWND /*focused*/) {}

  // A named style's background and text colour (CLR_INVALID: the system's). Here: what the
  // control-colour messages of the control and of its own inner windows (a combo's edit and list)
  // answer, wherever the control sits; a themed system control is drawn classically from then on,
  // since themes paint their own colours. Controls that paint themselves use them as they mean.
  virtual void SetColors(COLORREF background, COLORREF text);
  bool HasColors() const { return brush_ || text_ != CLR_INVALID; }
  COLORREF BackgroundColor() const { return background_; }
  COLORREF TextColor() const { return text_; }
  // Answers a control-colour message (reflected, or from an inner window) with the colours.
  bool AnswerColour(UINT msg, WPARAM wp, LRESULT& result) const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool CanFocus() const;
  void FireClick() {
    if (OnClick) OnClick();
  }

 private:
  win::UniqueBrush brush_;
  COLORREF background_ = CLR_INVALID, text_ = CLR_INVALID;
};

// A control no system class draws: it registers its own window class, paints itself double-buffered
// through Paint, and reports a left click on release.
class TTLMPaintedControl : public TTLMControl {
 public:
  ~TTLMPaintedControl() override;

 protected:
  bool CreatePainted(const char* cls, HWND parent, const win::Place& p, int id);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  virtual void Paint(HDC dc, const RECT& client) = 0;
};

// The control that shows the mouse as inside it; at most one at a time.
TTLMControl* HotControl();
void SetHotControl(TTLMControl* c);
// A control being destroyed stops being hot.
void ForgetHotControl(TTLMControl* c);

// The left-button flag of the application's message handler: set on any left press, cleared on release.
bool LeftButtonDown();
void NoteMouseMessage(const MSG& msg);

}  // namespace taluma::controls
