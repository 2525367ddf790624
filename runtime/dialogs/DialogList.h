#pragma once
// The open dialogs and their elements as the script sees them: DialogList in creation order (index 0
// is the main dialog), the current dialog, element names and kinds, and the close rules. Windows
// come from the dialog platform slice; the window side reports clicks and close requests back here.
// Windows-free.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "language/DialogPlatform.h"
#include "language/ArgCursor.h"
#include "language/Lists.h"

namespace taluma::dialogs {

struct ExternalElement;

struct Element {
  std::string name;  // as the script wrote it; found without regard to case
  ElementKind kind = ElementKind::Button;
  ElementHandle handle = 0;
  ElementHandle parent = 0;  // 0: the dialog itself
  bool container = false;    // a group or line: later elements may land inside it
  std::vector<std::string> items;  // RADIO: its items, as the script gave them; STATUS: its panels
  bool vertical = false;           // TRACKBAR: reads and writes 100 - position
  std::shared_ptr<ListAccess> list;  // item-list elements: what LIST and the list functions reach
  unsigned flags = 0;                // the style bits it was made with (COMBO LIST reads differently)
  std::shared_ptr<ExternalElement> external;  // an extension's element: handle 0, no window of ours
};

struct Dialog {
  DialogWindow window = 0;
  bool mayClose = false;
  bool modal = false;
  bool resizable = false;  // a status bar shows a size grip
  bool design = false;     // DESIGN: elements are selected, moved and sized, not used
  bool ddeServer = false;  // DDESERVER: it takes DDEITEM elements
  std::string savePosName;  // "DialogPos ..." or empty
  bool restorePosition = false;  // a saved position existed at creation: showing restores it
  std::vector<Element> elements;
  std::vector<TextStyle> styles;  // DIALOG ADD STYLE, in order of definition
  std::vector<std::string> imageKeys;  // the item images' keys: entry i is image i's
};

// The named text style of `d`, compared on at most 16 characters without regard to case; nullptr
// when none has that name.
const TextStyle* FindStyle(const Dialog& d, std::string_view name);

// The list itself; index = dialog number.
std::vector<std::unique_ptr<Dialog>>& DialogList();
int CurrentDialogIndex();
void SetCurrentDialog(int index);
// The current dialog, or nullptr with error 22 set when there is none.
Dialog* CurrentOrError();
Element* FindElement(Dialog& d, std::string_view name);
int IndexOf(DialogWindow w);  // -1 when no open dialog has that window

// Appends a dialog made by the platform and makes it current.
Dialog& AppendDialog(DialogWindow w);
// Frees dialog `index`: its window goes, the list shifts, the current dialog becomes 0.
void FreeDialog(int index);
// Shut-down and interpreter reset: every dialog freed.
void FreeAllDialogs();

// What the window side does with a close request after the "CLOSE" event is posted.
enum class CloseAction { Keep, Hide, Free };
CloseAction CloseQuery(DialogWindow w);

// Posts `name` (upper-cased) with the index of the dialog owning `w`, looked up now. With `collapse`
// a repeat of the last queued event is dropped.
void PostDialogEvent(DialogWindow w, const std::string& name, bool collapse = true);

// The script's name of an element of the dialog `w`; empty when it has none.
std::string ElementNameOf(DialogWindow w, ElementHandle e);
// An element's click or change that is no mouse press (a selection, a step, a tab): ClickInfo
// records only whether the right button is down (held, or seen by the application hook), then the
// event is posted.
void ControlClicked(DialogWindow w, const std::string& eventName, bool rightHeld = false);
// A mouse press on an element or the dialog (button 0 left, 1 right, 2 middle; point in its
// coordinates, in pixels): the click event, with `onlyWhenIdle` only while no event is queued, then
// ClickInfo with the point in the script's units.
void ElementPressed(DialogWindow w, const std::string& eventName, int button, int x, int y, bool onlyWhenIdle);

// A button or bit button was clicked: its event, and the end of a modal session.
void ButtonClicked(DialogWindow w, const std::string& name);

// A menu or popup-menu item was chosen: its caption without "&" + "MENU".
void MenuChosen(DialogWindow w, const std::string& caption);
// What a top-level menu shows for an item when it opens, from the script's registry key.
struct MenuItemState {
  bool checked = false, disabled = false;
};
MenuItemState MenuStateOf(const std::string& caption);

// The saved position of a dialog (a 20-byte value under the script's key): written when the dialog
// is freed, restored when it is shown.
void SavePosition(const Dialog& d);
void RestorePosition(const Dialog& d);
bool SavedPositionExists(const std::string& name);

// The application-wide hooks, fed by the window side's message loop. Their events carry dialog 0.
// A message registered with OPTION MSGEVENT: its event is posted (data = word, value = long
// parameter); true when the script registered it as handled.
bool MessageEvent(unsigned message, std::intptr_t wordParam, std::intptr_t longParam, bool& handled);
// Files dropped on a DRAGDROP dialog: kept for LIST DROPFILES, and "DRAGDROP" posted.
void FilesDropped(std::vector<std::string> files);
// The session ends: runs the shutdown label (OPTION SHUTDOWN) when the script has one; true when
// the program may end (the script ran it, or was ending anyway).
bool QueryEndSession();

// The window of the first dialog (hot keys and DDE belong to it); 0 when none exists.
WindowId FirstDialogWindow();
// The window of the current dialog (boxes and extensions are owned by it); 0 when none exists.
WindowId CurrentDialogWindow();
// The variable holding the main dialog's window (0 while there is none), kept current as dialogs
// come and go: extension libraries are given its address and may read it at any time.
const std::intptr_t* MainDialogWindowVariable();

// The item-list element of the current dialog named `name`, or nullptr.
ListAccess* ElementListByName(std::string_view name);

// Hooks the dialogs into the language: the element window finder and the reset at shut-down.
void InstallDialogHooks();

}  // namespace taluma::dialogs
