#pragma once
// The decorative and tray elements of script dialogs (scope, animated icon, gradient, shape, colour
// grid, task icon), named text styles, element cursors, shaped dialogs, the magnet and design mode.

#include <windows.h>

#include <memory>
#include <string>

#include "controls/Common.h"
#include "language/DialogPlatform.h"
#include "win32/Win32Elements.h"

namespace taluma {

class TTLMDialog;

// The factory rows' parts for these kinds (Win32Elements.h).
MadeControl MakeScope(const ElementMaking& m);
void StyleScope(TTLMDialog&, controls::TTLMControl& c, const TextStyle&, COLORREF back, COLORREF text);
int ReadScope(controls::TTLMControl& c);
void WriteScope(controls::TTLMControl& c, int position);
MadeControl MakeAniIcon(const ElementMaking& m);
PictureLoad AniIconPicture(TTLMDialog&, controls::TTLMControl& c, const std::string& source);
MadeControl MakeGradient(const ElementMaking& m);
MadeControl MakeShape(const ElementMaking& m);
MadeControl MakeColorGrid(const ElementMaking& m);
void StyleColorGrid(TTLMDialog&, controls::TTLMControl& c, const TextStyle&, COLORREF back, COLORREF text);
MadeControl MakeTaskIcon(const ElementMaking& m);
// A DDE item: a hidden window of the dialog that holds the item's text.
MadeControl MakeDdeItem(const ElementMaking& m);
PictureLoad TaskIconPicture(TTLMDialog& d, controls::TTLMControl& c, const std::string& source);
// A tray icon is shown and taken out of the tray instead.
void EnableTaskIcon(controls::TTLMControl& c, bool on);

// After the dialog's font went on: the named style's font and colours, a TEXT's alignment and the
// element's cursor.
void ApplyElementStyle(TTLMDialog& d, controls::TTLMControl& c, const ElementSpec& s);

void SetExtraFigure(ElementHandle e, std::int64_t colour1, std::int64_t colour2, int variant, unsigned flags);
void SetExtraTrayTip(ElementHandle e, const std::string& tip);

// A shaped dialog's window region: its frame and caption, and each visible element on it: the
// opaque pixels of an INV bitmap, the figure of an INV shape, the drawn pixels of a pie chart, the
// rectangle of any other.
void UpdateShapedRegion(TTLMDialog& d);
// The factory rows' region parts (Win32Elements.h).
win::UniqueRegion BitmapRegion(controls::TTLMControl& c, int x, int y, bool inv, COLORREF transparent);
win::UniqueRegion ShapeRegion(controls::TTLMControl& c, int x, int y, bool inv, COLORREF transparent);
win::UniqueRegion PieRegion(controls::TTLMControl& c, int x, int y, bool inv, COLORREF transparent);
// The magnet: a dialog within its threshold of an edge of the work area moves onto that edge.
RECT SnapRect(RECT window, RECT area, int threshold);
void SnapToScreenEdges(HWND dialog);

// A DESIGN dialog: a mouse press on an element selects it (the handle lets go, the element's CLICK
// is posted with the point) and goes no further; Del posts DELETE. True when the message was taken.
bool DesignModeMessage(const MSG& msg);

// DIALOG CURSOR: the cursor every dialog shows until the next call (slot 0: their own again). A
// custom cursor that cannot be loaded leaves the default arrow.
void SetApplicationCursor(int slot, const std::string& file);
// False while no application-wide cursor is set.
bool ApplicationCursor(HCURSOR& cursor);

// The cursor of a cursor slot (0: the class's own; NONE: no cursor).
HCURSOR CursorOfSlot(int slot);

}  // namespace taluma
