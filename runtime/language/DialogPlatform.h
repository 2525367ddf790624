#pragma once
// Script dialogs as the dialog family asks the system for them: top-level dialog windows and the
// element controls in them. The dialog model (runtime/dialogs) decides everything a script can see
// without a window: which dialog is current, names, placement, defaults, the close rules; this slice
// only makes and drives windows. The base does nothing and reports failure. Windows-free.

#include <cstdint>
#include <string>
#include <vector>

#include "language/Platform.h"

namespace taluma {

using DialogWindow = std::uintptr_t;  // 0 = none
using ElementHandle = std::uintptr_t;  // 0 = none (as a parent: the dialog itself)

// What DIALOG CREATE asks of the window. Sizes are the client area's, already scaled.
struct DialogFrame {
  std::string title;
  std::string className;  // empty: the runtime's own dialog class
  int top = -1, left = -1, width = -1, height = -1;
  bool centred = false;
  bool click = false, dragDrop = false, noMin = false, noSys = false, smallCap = false, onTop = false,
       paint = false, resizable = false, noTitle = false;
  bool shaped = false;  // INVISIBLE: the window is its frame and its elements
  bool snap = false;    // the magnet: dropped near a screen edge, the dialog moves onto it
  bool design = false;  // DESIGN: every element is selectable and can be moved and sized
  std::int64_t colour = -1;  // -1: the system's
  std::string ddeTopic;      // DDESERVER: the dialog is a DDE server under this topic; empty: none
  DialogWindow owner = 0;    // the first dialog, for every later one
};

// The element kinds. Each has one row in the dialog model's type table (runtime/dialogs/ElementTypes.cpp)
// and one in the window side's factory table (runtime/win32/Win32Elements.cpp).
enum class ElementKind { Button, Edit, Text, Check, Radio, Group, Line, Progress, Bitmap, Trackbar, Status, BitList,
                         BitCombo, BitBtn, Level, PieChart,
                         Scope, AniIcon, Gradient, Shape, ColorGrid, TaskIcon,
                         List, Combo, Table, Tab, Spin, Calendar, Time, DdeItem,
                         External };  // made by an extension library in its parent, never by the slice

// Style bits of an element, from its style words.
enum ElementFlag : unsigned {
  kElemDefault = 1u << 0,
  kElemMouseOver = 1u << 1,
  kElemClick = 1u << 2,
  kElemPassword = 1u << 3,
  kElemExit = 1u << 4,
  kElemMulti = 1u << 5,
  kElemWrap = 1u << 6,
  kElemScroll = 1u << 7,
  kElemReadOnly = 1u << 8,
  kElemTabs = 1u << 9,
  kElemTransparent = 1u << 10,
  kElemSmooth = 1u << 11,
  kElemVertical = 1u << 12,
  kElemStretch = 1u << 13,
  kElemAutoSize = 1u << 14,  // TEXT and BITMAP placed without a width
  kElemCancel = 1u << 15,    // a button named CANCEL: Esc presses it
  kElemSizeGrip = 1u << 16,  // a status bar on a sizeable dialog
  kElemSorted = 1u << 17,
  kElemDblClick = 1u << 18,
  kElemFitToDialog = 1u << 19,  // GRADIENT: fills the dialog's client area, following resizes
  kElemInvisible = 1u << 20,    // BITMAP, SHAPE: part of a shaped dialog's window region
  kElemDesign = 1u << 21,       // on a DESIGN dialog: a click selects, nothing runs
  kElemDropDownList = 1u << 22,  // COMBO LIST
  kElemColumnSort = 1u << 23,    // TABLE: header clicks sort
  kElemNoEdit = 1u << 24,        // SPIN
  kElemNoGrid = 1u << 25,        // CALENDAR
  kElemNoBorder = 1u << 26,      // CALENDAR, TIME
  kElemLowered = 1u << 27,       // TIME
  kElemTicksBefore = 1u << 28,   // TRACKBAR LEFT: tick marks above (left of a vertical one)
  kElemTicksBoth = 1u << 29,     // TRACKBAR BOTH: on both sides
  kElemHelp = 1u << 30,          // a button named HELP: F1 posts its event
};

// A named text style of a dialog (DIALOG ADD STYLE), as an element that names it takes it.
struct TextStyle {
  std::string name;      // upper case, at most 16 characters
  std::int64_t background = -1, text = -1;  // -1: none
  std::string font;      // empty: the dialog's
  int size = 0;          // 0: the dialog's
  bool bold = false, italic = false, strikeOut = false, underline = false;
  int align = 0;         // TEXT: 0 left, 1 right, 2 centre
};

// One element to create: placed relative to `parent` (0: the dialog's client area), in pixels.
struct ElementSpec {
  ElementKind kind = ElementKind::Button;
  std::string name;  // the script's name; event names are built from it
  ElementHandle parent = 0;
  int top = 10, left = 10, width = 0, height = 0;  // height 0: the control's natural height
  std::string caption;
  std::string hint;
  std::vector<std::string> items;  // RADIO
  int selected = -1;               // RADIO
  int position = 0;                // PROGRESS, TRACKBAR, LEVEL, PIECHART
  int tickFrequency = 10;          // TRACKBAR
  int itemHeight = 18;             // BITLIST, BITCOMBO
  bool checked = false;            // CHECK
  std::string image;               // BITMAP, BITBTN, ANIICON, TASKICON: an image source, already located
  std::vector<int> panelWidths;    // STATUS: one per item (-1: the default); no items: one simple panel
  std::vector<int> panelAligns;    // STATUS: 0 left, 1 right, 2 centre
  // TABLE: `items` are the column captions, with widths (-1: fit the header) and aligns as above.
  // TAB: `items` are the tab captions. SPIN: `position` is the value, shown within the limits that
  // are set. CALENDAR: `position` is the month of this year to show (0: the current one).
  bool hasMin = false, hasMax = false;  // SPIN
  int minValue = 0, maxValue = 0;       // SPIN
  unsigned flags = 0;
  // GRADIENT: start and end colour; SHAPE: fill and outline; -1: the control's own.
  std::int64_t colour1 = -1, colour2 = -1;
  int variant = 0;  // GRADIENT: direction; SHAPE: figure; SCOPE: timer interval in tens of ms
  bool styled = false;  // `style` holds the style the element named
  TextStyle style;
  int cursor = 0;  // a cursor slot (0: the default)
};

// What loading an element's picture came to.
enum class PictureLoad {
  Loaded,      // also a missing icon resource: the element shows no icon
  NotFound,    // the file exists nowhere: nothing changes
  Unreadable,  // the file is no picture the element can show
  NoResource,  // the program has no bitmap or animation resource of that name
};

struct ElementPlace {
  int top = 0, left = 0, width = 0, height = 0;  // relative to the element's parent
};

// One MENU element: a top-level title and its items (caption with "&", 16-bit shortcut or 0; a
// caption "-" is a separator line). A title without items is chosen itself.
struct MenuSpec {
  std::string title;
  struct Item {
    std::string caption;
    std::uint16_t shortcut = 0;
  };
  std::vector<Item> items;
};

// The dialog font as the screen shows it against the same font at 96 pixels per inch: the width of
// its letters (across) and its height (down), as dialog units measure a font.
struct FontScale {
  int across = 1, acrossAt96 = 1, down = 1, downAt96 = 1;
};

class DialogPlatform {
 public:
  virtual ~DialogPlatform() = default;

  // The screen's pixels per inch: the row height and OPTION SCALE depend on it.
  virtual int PixelsPerInch() { return 96; }
  // What dialogs written at 96 pixels per inch scale by when the script sets no OPTION SCALE.
  virtual FontScale DialogFontScale() { return {}; }
  virtual DialogWindow CreateDialogWindow(const DialogFrame& /*frame*/) { return 0; }
  // Frees the window and its elements; safe from inside the window's own close handling.
  virtual void DestroyDialogWindow(DialogWindow /*w*/) {}
  virtual void ShowDialog(DialogWindow /*w*/) {}
  // The application-wide mouse cursor: a cursor slot (0: each window's own again); for slot 22 a
  // cursor file, already located, or "#NAME", a cursor resource of the program.
  virtual void SetAppCursor(int /*slot*/, const std::string& /*file*/) {}
  // DESIGN dialogs: the design handle around an element, and off it again.
  virtual void AttachHandle(DialogWindow /*w*/, ElementHandle /*e*/) {}
  virtual void DetachHandle(DialogWindow /*w*/) {}
  // Switches the dialog's magnet; nothing when it has none.
  virtual void SetSnap(DialogWindow /*w*/, bool /*on*/) {}
  virtual void HideDialog(DialogWindow /*w*/) {}
  // Asks the window to close as its close box would: the close rules run inside.
  virtual void RequestClose(DialogWindow /*w*/) {}
  virtual void SetCaption(DialogWindow /*w*/, const std::string& /*text*/) {}
  virtual std::string Caption(DialogWindow /*w*/) { return {}; }
  // The input focus to the first enabled, visible tab stop in creation order.
  virtual void FocusFirst(DialogWindow /*w*/) {}
  // Shows the dialog modally: other dialogs are disabled, messages are pumped, and the call returns
  // once the dialog is hidden or gone.
  virtual void ShowModal(DialogWindow /*w*/) {}
  // The dialog's screen top and left and its client width and height.
  virtual ElementPlace DialogPlace(DialogWindow /*w*/) { return {}; }
  // Values below 0 (top, left) or not above 0 (width, height) are kept.
  virtual void SetDialogPlace(DialogWindow /*w*/, const ElementPlace& /*p*/) {}
  // The whole window in screen coordinates (saved positions), its state: 0 normal, 1 minimised,
  // 2 maximised; and the screen's width.
  virtual ElementPlace WindowBounds(DialogWindow /*w*/) { return {}; }
  virtual void SetWindowBounds(DialogWindow /*w*/, const ElementPlace& /*p*/) {}
  virtual int WindowState(DialogWindow /*w*/) { return 0; }
  virtual void Maximise(DialogWindow /*w*/) {}
  virtual int ScreenWidth() { return 1024; }
  // Adds a top-level menu to the dialog's menu bar (made by the first); the client area keeps its
  // height. Choosing an item calls dialogs::MenuChosen with its caption.
  virtual void AddMenu(DialogWindow /*w*/, const MenuSpec& /*menu*/) {}
  // Pops up a menu of `captions` at screen point (x, y), or at the mouse when x < 0.
  virtual void PopupMenu(DialogWindow /*w*/, const std::vector<std::string>& /*captions*/, int /*x*/, int /*y*/) {}
  // The window that has the input focus if it belongs to `w` (an element or inside one), else 0.
  virtual ElementHandle FocusedWindow(DialogWindow /*w*/) { return 0; }
  // The parent window of a window (to find the element a focused inner window belongs to).
  virtual ElementHandle ParentOf(ElementHandle /*e*/) { return 0; }

  virtual ElementHandle CreateElement(DialogWindow /*w*/, const ElementSpec& /*spec*/) { return 0; }
  virtual ElementPlace PlaceOf(ElementHandle /*e*/) { return {}; }
  // Relative to the element's parent; the same keep rules as SetDialogPlace.
  virtual void SetPlace(ElementHandle /*e*/, const ElementPlace& /*p*/) {}
  virtual void DestroyElement(DialogWindow /*w*/, ElementHandle /*e*/) {}
  virtual void SetVisible(ElementHandle /*e*/, bool /*on*/) {}
  virtual void SetEnabled(ElementHandle /*e*/, bool /*on*/) {}
  // False when the element cannot take the focus (hidden, disabled, not a window that takes it).
  virtual bool Focus(ElementHandle /*e*/) { return false; }
  // Empty: no tooltip.
  virtual void SetTip(DialogWindow /*w*/, ElementHandle /*e*/, const std::string& /*tip*/) {}
  virtual void SetElementText(ElementHandle /*e*/, const std::string& /*text*/) {}
  virtual std::string ElementText(ElementHandle /*e*/) { return {}; }
  virtual void SetChecked(ElementHandle /*e*/, bool /*on*/) {}
  virtual bool Checked(ElementHandle /*e*/) { return false; }
  virtual void SetRadioIndex(ElementHandle /*e*/, int /*index*/) {}
  virtual int RadioIndex(ElementHandle /*e*/) { return -1; }
  virtual void SetGaugePosition(ElementHandle /*e*/, int /*position*/) {}  // PROGRESS, TRACKBAR, LEVEL, PIECHART, SPIN
  virtual int GaugePosition(ElementHandle /*e*/) { return 0; }
  // STATUS: the texts of the panels in order (one text: the simple panel).
  virtual void SetPanelTexts(ElementHandle /*e*/, const std::vector<std::string>& /*texts*/) {}
  virtual std::string PanelText(ElementHandle /*e*/, int /*panel*/) { return {}; }
  // TAB: the selected tab, -1 for none.
  virtual void SetTabIndex(ElementHandle /*e*/, int /*index*/) {}
  virtual int TabIndex(ElementHandle /*e*/) { return -1; }
  // CALENDAR: the selected date; year 0 sets today. False for a date that does not exist.
  virtual bool SetDate(ElementHandle /*e*/, int /*year*/, int /*month*/, int /*day*/) { return false; }
  virtual void DateOf(ElementHandle /*e*/, int& year, int& month, int& day) { year = month = day = 0; }
  // Item lists (LIST, COMBO, TABLE, BITLIST, BITCOMBO). An index of -1 adds at the end (in order when
  // sorted). A table row's text is its caption and sub-items separated by TAB characters; ItemText
  // with a column >= 0 gives one cell (0 the caption).
  virtual int ItemCount(ElementHandle /*e*/) { return 0; }
  virtual std::string ItemText(ElementHandle /*e*/, int /*i*/, int /*column*/ = -1) { return {}; }
  virtual int ItemIndex(ElementHandle /*e*/) { return -1; }  // the selection; -1 none
  virtual void SetItemIndex(ElementHandle /*e*/, int /*i*/) {}
  // `image`: an index into the dialog's item images (BITLIST, BITCOMBO, TABLE), -1 for none.
  virtual void InsertItem(ElementHandle /*e*/, int /*i*/, const std::string& /*text*/, int /*image*/ = -1) {}
  virtual void DeleteItem(ElementHandle /*e*/, int /*i*/) {}
  virtual void ClearItems(ElementHandle /*e*/) {}
  virtual bool MultiSelect(ElementHandle /*e*/) { return false; }
  virtual bool ItemSelected(ElementHandle /*e*/, int /*i*/) { return false; }
  // TABLE: sorted by `column` (0 the caption) with the tables' shared descending flag set to `descending`.
  virtual void SortItems(ElementHandle /*e*/, int /*column*/, bool /*descending*/) {}
  // An image source (runtime/dialogs/Images.h; files already located) into a BITMAP element, the
  // glyph of a BITBTN, the icon of a TASKICON or the animation of an ANIICON; an empty source takes
  // a BITMAP's picture away.
  virtual PictureLoad LoadPicture(ElementHandle /*e*/, const std::string& /*source*/) { return PictureLoad::NotFound; }
  // Adds the picture of an item-image source (a located file or "#name"; `index`: the icon of an
  // icon file) to the dialog's item images, made by its first bit list, bit combo or table: its
  // index, -1 when nothing could be loaded.
  virtual int AddItemImage(DialogWindow /*w*/, const std::string& /*source*/, int /*index*/) { return -1; }
  // GRADIENT and SHAPE: colours (-1 keeps one), the direction or figure, and kElemFitToDialog.
  virtual void SetFigure(ElementHandle /*e*/, std::int64_t /*colour1*/, std::int64_t /*colour2*/, int /*variant*/,
                         unsigned /*flags*/) {}
  // TASKICON: the tray's tooltip.
  virtual void SetTrayTip(ElementHandle /*e*/, const std::string& /*tip*/) {}
};

DialogPlatform& Dialogs();
void Install(DialogPlatform* slice);

}  // namespace taluma
