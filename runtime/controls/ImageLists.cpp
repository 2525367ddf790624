/*
 * Draws list box and combo box items as an image followed by text, with one implementation for
 * both controls. Msg picks the list or the combo form of a system message, so the item methods
 * work on either. Adding, inserting or replacing an item stores the text first and then hands the
 * image index to SetItemImage, which repaints through the virtual RepaintItem. Drawing and
 * notifications arrive as messages reflected from the parent and end in DrawItem or the callbacks.
 */
#include "controls/ImageLists.h"

#include <commctrl.h>

#include "winbase/Handle.h"
#include "winbase/Paint.h"

namespace taluma::controls {

namespace {
constexpr int kItemHeight = 18;
}

void TItemImages::SetImageList(HIMAGELIST images) {
  images_ = images;
  Invalidate();
}

int TItemImages::Count() const { return static_cast<int>(SendMessageA(Handle(), Msg(LB_GETCOUNT, CB_GETCOUNT), 0, 0)); }

int TItemImages::AddItem(const std::string& text, int image) {
  const auto i = static_cast<int>(SendMessageA(Handle(), Msg(LB_ADDSTRING, CB_ADDSTRING), 0, reinterpret_cast<LPARAM>(text.c_str())));
  // Uses the index the control answered, since a sorting style may place the text anywhere; a
  // negative answer means nothing was added.
  if (i >= 0) SetItemImage(i, image);
  return i;
}

int TItemImages::InsertItem(int index, const std::string& text, int image) {
  const auto i = static_cast<int>(SendMessageA(Handle(), Msg(LB_INSERTSTRING, CB_INSERTSTRING), static_cast<WPARAM>(index),
                                               reinterpret_cast<LPARAM>(text.c_str())));
  if (i >= 0) SetItemImage(i, image);
  return i;
}

void TItemImages::PutItem(int index, const std::string& text, int image) {
  if (index < 0 || index >= Count()) return;
  // Replacing the text is a delete and an insert; the image is set afterwards.
  SendMessageA(Handle(), Msg(LB_DELETESTRING, CB_DELETESTRING), static_cast<WPARAM>(index), 0);
  // Inserted by position, so the item returns to its old place even in a sorted control.
  InsertItem(index, text, image);
}

void TItemImages::SetItemImage(int index, int image) {
  // A new item's data is 0, so adding with image 0 stops here without a store or a repaint.
  if (index < 0 || index >= Count() || GetItemImage(index) == image) return;
  SendMessageA(Handle(), Msg(LB_SETITEMDATA, CB_SETITEMDATA), static_cast<WPARAM>(index), image);
  RepaintItem(index);
}

int TItemImages::GetItemImage(int index) const {
  // An item's data is its image (-1: none, which LB_ERR also is: only asked of items that exist).
  if (index < 0 || index >= Count()) return 0;
  return static_cast<int>(SendMessageA(Handle(), Msg(LB_GETITEMDATA, CB_GETITEMDATA), static_cast<WPARAM>(index), 0));
}

void TItemImages::RepaintItem(int) {
  // Repaints the whole control whatever the index; UpdateWindow makes it paint at once instead of
  // when the message queue runs dry.
  Invalidate();
  UpdateWindow(Handle());
}

LRESULT TItemImages::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == win::kReflect + WM_DRAWITEM) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    return TRUE;
  }
  if (msg == win::kReflect + WM_COMMAND) {
    const UINT code = HIWORD(wp);
    if (code == (combo_ ? static_cast<UINT>(CBN_SELCHANGE) : static_cast<UINT>(LBN_SELCHANGE))) FireClick();
    else if (!combo_ && code == LBN_DBLCLK && OnDblClick) OnDblClick();
    else if (combo_ && code == CBN_KILLFOCUS && OnExit) OnExit();
    return 0;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

void TItemImages::DrawItem(const DRAWITEMSTRUCT& di) {
  // The system asks with -1 when there is no item to draw, as in an empty list that gets the
  // focus.
  if (di.itemID == static_cast<UINT>(-1)) return;
  HDC dc = di.hDC;
  const bool selected = (di.itemState & ODS_SELECTED) != 0;
  const COLORREF own = BackgroundColor(), ownText = TextColor();
  const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : own != CLR_INVALID ? own : GetSysColor(COLOR_WINDOW);
  win::FillSolid(dc, di.rcItem, back);
  int textLeft = di.rcItem.left + 4;
  const int index = static_cast<int>(di.itemID);
  if (images_) {
    int w = 0, h = 0;
    ImageList_GetIconSize(images_, &w, &h);
    win::UniqueIcon icon(ImageList_GetIcon(images_, GetItemImage(index), ILD_NORMAL));
    win::UniqueBrush brush(CreateSolidBrush(back));
    // Centres the image: in an 18 pixel row a 16 pixel image starts 1 pixel down.
    const int top = di.rcItem.top + (di.rcItem.bottom - di.rcItem.top - h) / 2;
    if (icon) DrawIconEx(dc, di.rcItem.left + 4, top, icon.Get(), w, h, 0, brush.Get(), DI_NORMAL);
    // Added even when no icon came, so the texts stay aligned: a 16 pixel wide image puts the text
    // 4 + 16 + 4 = 24 pixels from the left edge.
    textLeft += w + 4;
  }
  const int n = static_cast<int>(SendMessageA(Handle(), Msg(LB_GETTEXTLEN, CB_GETLBTEXTLEN), static_cast<WPARAM>(index), 0));
  // One byte more than the length, for the terminating zero the control writes; the resize drops
  // it again.
  std::string text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) SendMessageA(Handle(), Msg(LB_GETTEXT, CB_GETLBTEXT), static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  RECT tr = di.rcItem;
  tr.left = textLeft;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ownText != CLR_INVALID ? ownText : GetSysColor(COLOR_WINDOWTEXT));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (combo_ ? 0 : DT_EXPANDTABS));
  if (di.itemState & ODS_FOCUS) DrawFocusRect(dc, &di.rcItem);
  RECT clip{}, visible{};
  if (OnItemPainted && GetClipBox(dc, &clip) != ERROR && IntersectRect(&visible, &clip, &di.rcItem)) OnItemPainted(index);
}

// Destroyed here and not in a base destructor, so virtual calls made meanwhile still find this
// class's overrides.
TTLMBitList::~TTLMBitList() { Destroy(); }

bool TTLMBitList::Create(HWND parent, const win::Place& p, bool multiSelect, bool sorted, int id) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                      LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS |
                      (multiSelect ? LBS_EXTENDEDSEL : 0) | (sorted ? LBS_SORT : 0);
  if (!CreateSystem("LISTBOX", parent, style, WS_EX_CLIENTEDGE, p, {}, id)) return false;
  // The measure message went to the parent before we were listening: set the height now.
  SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, kItemHeight);
  return true;
}

void TTLMBitList::RepaintItem(int index) {
  if (!quickPaint_) {
    TItemImages::RepaintItem(index);
    return;
  }
  RECT r{};
  if (SendMessageA(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == LB_ERR) return;
  // No background erase: DrawItem fills the row itself, so erasing first would only flicker.
  InvalidateRect(Handle(), &r, FALSE);
  UpdateWindow(Handle());
}

TTLMBitCombo::~TTLMBitCombo() { Destroy(); }

bool TTLMBitCombo::Create(HWND parent, const win::Place& p, bool sorted, int id) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                      CBS_HASSTRINGS | (sorted ? CBS_SORT : 0);
  if (!CreateSystem("COMBOBOX", parent, style, 0, p, {}, id)) return false;
  // Index -1 is the closed field and 0 the rows of the drop-down, which share one height in this
  // fixed style.
  SendMessageA(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kItemHeight);
  SendMessageA(Handle(), CB_SETITEMHEIGHT, 0, kItemHeight);
  return true;
}

}  // namespace taluma::controls
