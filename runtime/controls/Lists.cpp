/*
 * Wraps the system's plain list box and combo box, with the items kept in the system control and
 * read back on demand. The sort, multi-select and drop-down flags become window styles at
 * creation, so changing one later runs Recreate, which saves the contents, destroys the window and
 * goes through Create again. Create records its arguments, which Style and Recreate read.
 * Reflected WM_COMMAND codes become the click, double-click and exit callbacks; a selection set
 * from code raises none of them.
 */
#include "controls/Lists.h"

#include <windowsx.h>

namespace taluma::controls {
namespace {

// Buttons are numbered 0 left, 1 right, 2 middle, and positions are client coordinates. This only
// reports; the callers still pass the message on to TTLMControl.
void ReportMouseDown(const MouseNotify& notify, UINT msg, LPARAM lp) {
  if (!notify) return;
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN)
    notify(msg == WM_LBUTTONDOWN ? 0 : msg == WM_RBUTTONDOWN ? 1 : 2, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

std::string ItemText(HWND h, UINT lenMsg, UINT textMsg, int index) {
  const LRESULT len = SendMessageA(h, lenMsg, static_cast<WPARAM>(index), 0);
  if (len < 0) return {};  // LB_ERR / CB_ERR: no such item
  std::string s(static_cast<size_t>(len) + 1, '\0');
  SendMessageA(h, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(len));
  return s;
}

}  // namespace

// ---- List box

TTLMList::~TTLMList() { Destroy(); }

DWORD TTLMList::Style() const {
  return WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT |
         (multi_ ? LBS_EXTENDEDSEL : 0) | (sorted_ ? LBS_SORT : 0);
}

bool TTLMList::Create(HWND parent, const win::Place& p, bool multiSelect, bool sorted, int id) {
  parent_ = parent;
  id_ = id;
  multi_ = multiSelect;
  sorted_ = sorted;
  if (!CreateSystem("LISTBOX", parent, Style(), WS_EX_CLIENTEDGE, p, {}, id)) return false;
  // Tab characters in items stop every 16 dialog units.
  const int tab = 16;
  // A single stop makes the control repeat it, at 16, 32, 48 and so on.
  SendMessageA(Handle(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
  return true;
}

// Call it after changing the flag, since Create gets the fields as they stand. Everything is read
// before Destroy, because the strings go with the window. Without a window there is nothing to
// rebuild, and a later Create sets the flags from its own arguments.
void TTLMList::Recreate() {
  if (!Handle()) return;
  const std::vector<std::string> items = Items();
  const int index = ItemIndex();
  const win::Place p = PlaceInParent();
  HFONT font = Font();
  Destroy();
  if (!Create(parent_, p, multi_, sorted_, id_)) return;
  if (font) SetFont(font);
  SetItems(items);
  // In a sorted list the old index may now belong to another item, so no selection is restored.
  if (!sorted_) SetItemIndex(index);
}

void TTLMList::SetSorted(bool on) {
  if (sorted_ != on) sorted_ = on, Recreate();
}
void TTLMList::SetMultiSelect(bool on) {
  if (multi_ != on) multi_ = on, Recreate();
}

int TTLMList::Add(const std::string& text) const {
  const LRESULT i = SendMessageA(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return i < 0 ? -1 : static_cast<int>(i);
}
void TTLMList::Insert(int index, const std::string& text) const {
  // Inserts at the given position even in a sorted list, unlike Add; -1 appends.
  SendMessageA(Handle(), LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}
void TTLMList::Delete(int index) const { SendMessageA(Handle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0); }
void TTLMList::Clear() const { SendMessageA(Handle(), LB_RESETCONTENT, 0, 0); }
int TTLMList::Count() const {
  const LRESULT n = SendMessageA(Handle(), LB_GETCOUNT, 0, 0);
  return n < 0 ? 0 : static_cast<int>(n);
}
std::string TTLMList::Item(int index) const { return ItemText(Handle(), LB_GETTEXTLEN, LB_GETTEXT, index); }

void TTLMList::SetItems(const std::vector<std::string>& items) const {
  // Redrawing is off while the list fills, so it is painted once; the final Invalidate is needed
  // because changes made meanwhile were not drawn.
  SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
  Clear();
  for (const auto& s : items) Add(s);
  SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
  Invalidate(true);
}

std::vector<std::string> TTLMList::Items() const {
  std::vector<std::string> out;
  for (int i = 0, n = Count(); i < n; ++i) out.push_back(Item(i));
  return out;
}

int TTLMList::ItemIndex() const {
  // A multi-select list has no single selection: its current item is the one with the focus.
  const LRESULT i = SendMessageA(Handle(), multi_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
  // The focused item may be unselected: with the focus on row 3 and just row 1 selected, the
  // answer is -1.
  if (multi_ && i >= 0 && !Selected(static_cast<int>(i))) return -1;
  return i < 0 ? -1 : static_cast<int>(i);
}

void TTLMList::SetItemIndex(int index) const {
  if (multi_) {
    SendMessageA(Handle(), LB_SETSEL, FALSE, -1);
    if (index >= 0) {
      SendMessageA(Handle(), LB_SETSEL, TRUE, index);
      // Moves the focus along with the selection, because ItemIndex reads its answer from there.
      SendMessageA(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
    }
  } else {
    SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

bool TTLMList::Selected(int index) const {
  // The lower bound matters: with nothing selected LB_GETCURSEL gives -1, which would match an
  // index of -1.
  if (!multi_) return index >= 0 && index == static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0));
  return SendMessageA(Handle(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

void TTLMList::SetSelected(int index, bool on) const {
  if (multi_) SendMessageA(Handle(), LB_SETSEL, on, index);
  else SendMessageA(Handle(), LB_SETCURSEL, on ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
}

LRESULT TTLMList::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case win::kReflect + WM_COMMAND:
      if (HIWORD(wp) == LBN_SELCHANGE) FireClick();
      else if (HIWORD(wp) == LBN_DBLCLK && OnDblClick) OnDblClick();
      return 0;
    default:
      ReportMouseDown(OnMouseDown, msg, lp);
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

// ---- Combo box

TTLMCombo::~TTLMCombo() { Destroy(); }

DWORD TTLMCombo::Style() const {
  return WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL | (list_ ? CBS_DROPDOWNLIST : CBS_DROPDOWN) |
         (sorted_ ? CBS_SORT : 0);
}

bool TTLMCombo::Create(HWND parent, const win::Place& p, bool dropDownList, bool sorted, int id) {
  parent_ = parent;
  id_ = id;
  list_ = dropDownList;
  sorted_ = sorted;
  height_ = p.height;
  // The window's height is the closed field plus its drop-down list; the field keeps its natural height.
  win::Place whole = p;
  // A height of 20 gives 180, the field plus eight times its height for the list; a height of 0
  // counts as 24 and gives 216.
  whole.height = (p.height > 0 ? p.height : 24) * 9;
  if (!CreateSystem("COMBOBOX", parent, Style(), 0, whole, {}, id)) return false;
  SendMessageA(Handle(), CB_SETMINVISIBLE, 8, 0);
  return true;
}

void TTLMCombo::Recreate() {
  if (!Handle()) return;
  const std::vector<std::string> items = Items();
  const int index = ItemIndex();
  const std::string text = Text();
  win::Place p = PlaceInParent();
  // Create multiplies the height, so it must get the one first asked for and not that of the
  // existing window.
  p.height = height_;
  HFONT font = Font();
  Destroy();
  if (!Create(parent_, p, list_, sorted_, id_)) return;
  if (font) SetFont(font);
  // Filling clears the edit field first, so the text saved above can be put back only after this.
  SetItems(items);
  // An unsorted combo gets its selection back by index. Otherwise an editable one gets its text,
  // for example a typed abc that matches no item, and a drop-down list stays unselected.
  if (!sorted_ && index >= 0) SetItemIndex(index);
  else if (!list_) SetText(text);
}

void TTLMCombo::SetSorted(bool on) {
  if (sorted_ != on) sorted_ = on, Recreate();
}
void TTLMCombo::SetDropDownList(bool on) {
  if (list_ != on) list_ = on, Recreate();
}

int TTLMCombo::Add(const std::string& text) const {
  const LRESULT i = SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return i < 0 ? -1 : static_cast<int>(i);
}
void TTLMCombo::Insert(int index, const std::string& text) const {
  SendMessageA(Handle(), CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}
void TTLMCombo::Delete(int index) const { SendMessageA(Handle(), CB_DELETESTRING, static_cast<WPARAM>(index), 0); }
void TTLMCombo::Clear() const { SendMessageA(Handle(), CB_RESETCONTENT, 0, 0); }
int TTLMCombo::Count() const {
  const LRESULT n = SendMessageA(Handle(), CB_GETCOUNT, 0, 0);
  return n < 0 ? 0 : static_cast<int>(n);
}
std::string TTLMCombo::Item(int index) const { return ItemText(Handle(), CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }

void TTLMCombo::SetItems(const std::vector<std::string>& items) const {
  Clear();
  for (const auto& s : items) Add(s);
}

std::vector<std::string> TTLMCombo::Items() const {
  std::vector<std::string> out;
  for (int i = 0, n = Count(); i < n; ++i) out.push_back(Item(i));
  return out;
}

int TTLMCombo::ItemIndex() const {
  const LRESULT i = SendMessageA(Handle(), CB_GETCURSEL, 0, 0);
  return i < 0 ? -1 : static_cast<int>(i);
}
// An index of -1 clears the selection and the edit field.
void TTLMCombo::SetItemIndex(int index) const { SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

LRESULT TTLMCombo::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case win::kReflect + WM_COMMAND:
      if (HIWORD(wp) == CBN_SELCHANGE) FireClick();
      else if (HIWORD(wp) == CBN_KILLFOCUS && OnExit) OnExit();
      // Other codes, such as CBN_EDITCHANGE while the user types, end here without a callback.
      return 0;
    default:
      ReportMouseDown(OnMouseDown, msg, lp);
      break;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
