#pragma once
// One factory row per element kind on Windows: how its control is made and wired, what a named
// style's colours do to it, and the position and picture it reads and writes. The dialog slice walks
// the rows (Win32Dialogs.cpp); the kind's model row is in runtime/dialogs/ElementTypes.cpp.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/Common.h"
#include "language/DialogPlatform.h"
#include "winbase/Handle.h"
#include "winbase/Window.h"

namespace taluma {

class TTLMDialog;

// What a make function is given.
struct ElementMaking {
  TTLMDialog& dialog;
  DialogWindow window;
  const ElementSpec& spec;
  HWND parent;  // the dialog's client area or the container the element is in
  win::Place place;
};
using MadeControl = std::unique_ptr<controls::TTLMControl>;

// How a made control's clicks reach the script, beyond what its make function wired.
enum class Clicks {
  OnClick,    // with CLICK: the control's click, with whether the right button is down
  Own,        // the make function wired them
  Button,     // a press (wired by make); on a DESIGN dialog a click that only selects
  Press,      // with CLICK: the mouse press, with its button and point
};

struct ElementFactory {
  ElementKind kind = ElementKind::Button;
  // The control, made in `parent` and wired; nullptr when it could not be made.
  MadeControl (*make)(const ElementMaking&) = nullptr;
  Clicks clicks = Clicks::OnClick;
  bool dialogFont = true;  // the dialog's font goes on first
  bool hintTip = true;     // the hint is a tooltip
  // Drawn on its parent as pictures and labels are: under every windowed element of that parent,
  // later ones over earlier ones. Windowed elements stack in creation order, which is their tab order.
  bool graphic = false;
  // A named style's colours (CLR_INVALID: not given) and alignment; nullptr: it takes neither.
  void (*style)(TTLMDialog&, controls::TTLMControl&, const TextStyle&, COLORREF back, COLORREF text) = nullptr;
  // The position DIALOG SET writes and @DLGTEXT reads; nullptr: none (it reads 0).
  int (*read)(controls::TTLMControl&) = nullptr;
  void (*write)(controls::TTLMControl&, int position) = nullptr;
  // A picture, animation or icon from an image source, files already located. nullptr: none.
  PictureLoad (*picture)(TTLMDialog&, controls::TTLMControl&, const std::string& source) = nullptr;
  // DIALOG ENABLE and DISABLE where they mean something else than the window's state; nullptr: that.
  void (*enable)(controls::TTLMControl&, bool on) = nullptr;
  // The dialog's client area changed size.
  void (*dialogResized)(controls::TTLMControl&) = nullptr;
  // Its part of a shaped dialog's window region, the control's origin at (x, y) in the window;
  // `inv`: marked INV, with its transparent colour (CLR_INVALID: its top-left pixel's). A null
  // region, or nullptr here: its bounding rectangle.
  win::UniqueRegion (*regionPart)(controls::TTLMControl&, int x, int y, bool inv, COLORREF transparent) = nullptr;
};

// The row of a kind; nullptr for a kind the slice does not make (an extension's).
const ElementFactory* FactoryOf(ElementKind kind);

// A named style's colours as the control takes them (TTLMControl::SetColors).
void ControlColours(TTLMDialog& d, controls::TTLMControl& c, const TextStyle&, COLORREF back, COLORREF text);

}  // namespace taluma
