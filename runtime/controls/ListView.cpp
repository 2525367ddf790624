/*
 * Wraps the system list view as a table of text rows and sorts it by rewriting its rows. Texts,
 * images and selection live in the system control; the class keeps just the sort column, the click
 * switch and a flag that is up during a sort. A header click comes back from the parent as a
 * reflected notification and goes through ColumnClicked to SortByColumn, then to OnColumnClick.
 * Create must come first, since the other methods send to its window.
 */
#include "controls/ListView.h"

#include <algorithm>
#include <numeric>

#include "controls/geometry/Geometry.h"

namespace taluma::controls {
namespace {
bool sortDescending = false;

// One row taken out of the control while the table sorts, so that its texts, image, state and
// param move together.
struct RowData {
  std::vector<std::string> cells;
  int image;
  UINT state;
  LPARAM param;
};
}  // namespace

bool TableSortDescending() { return sortDescending; }
void SetTableSortDescending(bool on) { sortDescending = on; }

TTLMListView::~TTLMListView() { Destroy(); }

bool TTLMListView::Create(HWND parent, const win::Place& p, bool multiSelect, bool sorted, int id) {
  // Registers the list view class, without which the window can't be created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  // The small images are the dialog's, shared with its other elements: the table must not free them.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS |
                      (multiSelect ? 0 : LVS_SINGLESEL) | (sorted ? LVS_SORTASCENDING : 0);
  return CreateSystem(WC_LISTVIEWA, parent, style, WS_EX_CLIENTEDGE, p, {}, id);
}

int TTLMListView::AddColumn(const std::string& caption, int width, ColumnAlign align) const {
  LVCOLUMNA col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  col.fmt = align == ColumnAlign::Right ? LVCFMT_RIGHT : align == ColumnAlign::Centre ? LVCFMT_CENTER : LVCFMT_LEFT;
  std::string text = caption;
  col.pszText = text.data();
  col.cx = width >= 0 ? width : 50;
  const int index = ColumnCount();
  col.iSubItem = index;
  const int made = static_cast<int>(SendMessageA(Handle(), LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&col)));
  if (made >= 0 && width < 0) SendMessageA(Handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(made), LVSCW_AUTOSIZE_USEHEADER);
  return made;
}

int TTLMListView::ColumnCount() const {
  HWND header = reinterpret_cast<HWND>(SendMessageA(Handle(), LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void TTLMListView::ClearColumns() const {
  // Backwards, so a deletion never shifts a column still to be removed.
  for (int i = ColumnCount() - 1; i >= 0; --i) SendMessageA(Handle(), LVM_DELETECOLUMN, static_cast<WPARAM>(i), 0);
}

int TTLMListView::AddRow(const std::vector<std::string>& cells, int image) const {
  return InsertRow(Count(), cells, image);
}

int TTLMListView::InsertRow(int at, const std::vector<std::string>& cells, int image) const {
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = at;
  std::string caption = cells.empty() ? std::string() : cells[0];
  item.pszText = caption.data();
  item.iImage = image >= 0 ? image : I_IMAGENONE;  // an item that says nothing would show image 0
  const int index = static_cast<int>(SendMessageA(Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  if (index < 0) return -1;
  // With cells a, b, c the caption is a, and b and c become sub-items 1 and 2; with one cell or
  // none the rest is empty.
  std::vector<std::string> rest(cells.size() > 1 ? cells.begin() + 1 : cells.end(), cells.end());
  for (size_t k = 0; k < rest.size(); ++k) {
    LVITEMA sub{};
    sub.iSubItem = static_cast<int>(k + 1);
    sub.pszText = rest[k].data();
    // Uses the index the control answered, since a sorted table may have put the row elsewhere
    // than asked.
    SendMessageA(Handle(), LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
  }
  return index;
}

void TTLMListView::SetRow(int index, const std::vector<std::string>& cells) const {
  // Covers the longer of the two, so columns without a cell are blanked: one cell x in a
  // three-column table leaves x and two empty texts.
  const int columns = std::max(ColumnCount(), static_cast<int>(cells.size()));
  for (int k = 0; k < columns; ++k) {
    std::string text = k < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(k)] : std::string();
    LVITEMA sub{};
    sub.iSubItem = k;
    sub.pszText = text.data();
    SendMessageA(Handle(), LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
  }
}

std::string TTLMListView::Cell(int row, int column) const {
  if (row < 0 || row >= Count() || column < 0) return {};
  // Holds 1023 bytes and the terminating zero; a longer text is cut.
  char buffer[1024] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  SendMessageA(Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

std::vector<std::string> TTLMListView::Row(int index) const {
  std::vector<std::string> out;
  // At least one turn, so the caption is read even from a table without columns; a row out of
  // range gives empty strings, not an empty vector.
  for (int k = 0, n = std::max(ColumnCount(), 1); k < n; ++k) out.push_back(Cell(index, k));
  return out;
}

void TTLMListView::DeleteRow(int index) const { SendMessageA(Handle(), LVM_DELETEITEM, static_cast<WPARAM>(index), 0); }
void TTLMListView::Clear() const { SendMessageA(Handle(), LVM_DELETEALLITEMS, 0, 0); }
int TTLMListView::Count() const { return static_cast<int>(SendMessageA(Handle(), LVM_GETITEMCOUNT, 0, 0)); }

int TTLMListView::ItemIndex() const {
  return static_cast<int>(SendMessageA(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TTLMListView::SetItemIndex(int index) const {
  LVITEMA off{};
  off.stateMask = LVIS_SELECTED;
  // Item -1 addresses every row: this clears the selected bit on all of them, and stateMask leaves
  // the other state bits alone. The changes come back as LVN_ITEMCHANGED, so selecting from code
  // raises OnChange too.
  SendMessageA(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&off));
  if (index < 0 || index >= Count()) return;
  LVITEMA on{};
  on.state = on.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&on));
  SendMessageA(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

bool TTLMListView::Selected(int index) const {
  return (SendMessageA(Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void TTLMListView::SetSmallImages(HIMAGELIST images) const {
  SendMessageA(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
}

void TTLMListView::SetColors(COLORREF background, COLORREF text) {
  if (background != CLR_INVALID) {
    SendMessageA(Handle(), LVM_SETBKCOLOR, 0, background);
    SendMessageA(Handle(), LVM_SETTEXTBKCOLOR, 0, background);
  }
  if (text != CLR_INVALID) SendMessageA(Handle(), LVM_SETTEXTCOLOR, 0, text);
  Invalidate(true);
}

void TTLMListView::SetColumnClick(bool on) {
  columnClick_ = on;
  // The headers look and act like buttons only when a click sorts.
  LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
  style = on ? style & ~static_cast<LONG_PTR>(LVS_NOSORTHEADER) : style | LVS_NOSORTHEADER;
  SetWindowLongPtrA(Handle(), GWL_STYLE, style);
  // Not every list view passes the change on to its header, so the header is told directly.
  if (HWND header = reinterpret_cast<HWND>(SendMessageA(Handle(), LVM_GETHEADER, 0, 0))) {
    LONG_PTR hs = GetWindowLongPtrA(header, GWL_STYLE);
    SetWindowLongPtrA(header, GWL_STYLE, on ? hs | HDS_BUTTONS : hs & ~static_cast<LONG_PTR>(HDS_BUTTONS));
  }
}

// Reads the rows into memory, sorts them there and writes the result back over the same positions;
// no row is deleted or inserted. The selection and the focus travel with their row's content. The
// shared direction flag isn't touched here, only by ColumnClicked and SetTableSortDescending.
void TTLMListView::SortByColumn(int column, bool descending) {
  const int n = Count();
  std::vector<RowData> rows;
  rows.reserve(static_cast<size_t>(n));
  const int columns = std::max(ColumnCount(), 1);
  for (int i = 0; i < n; ++i) {
    RowData r;
    for (int k = 0; k < columns; ++k) r.cells.push_back(Cell(i, k));
    LVITEMA item{};
    item.mask = LVIF_IMAGE | LVIF_STATE | LVIF_PARAM;
    item.iItem = i;
    // Asks for all state bits; with an empty mask the state would come back as 0 and the selection
    // would be lost.
    item.stateMask = static_cast<UINT>(-1);
    SendMessageA(Handle(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    r.image = item.iImage;
    r.state = item.state;
    r.param = item.lParam;
    rows.push_back(std::move(r));
  }
  auto key = [column](const RowData& r) -> const std::string& {
    static const std::string kEmpty;
    // A column the rows don't have gives the empty key, as kNoSortColumn (255) does in a table of
    // three.
    return column >= 0 && column < static_cast<int>(r.cells.size()) ? r.cells[static_cast<size_t>(column)] : kEmpty;
  };
  // Stable, so rows that compare equal keep their order, whichever direction.
  std::stable_sort(rows.begin(), rows.end(), [&](const RowData& a, const RowData& b) {
    const int c = CompareTableTexts(key(a), key(b));
    // Descending turns the test round instead of reversing the sorted rows, which would also
    // reverse equal ones.
    return descending ? c > 0 : c < 0;
  });
  // Up before the first write: restoring the states below raises LVN_ITEMCHANGED, and
  // HandleMessage holds back OnChange while this is set.
  sorting_ = true;
  SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < n; ++i) {
    const RowData& r = rows[static_cast<size_t>(i)];
    SetRow(i, r.cells);
    LVITEMA item{};
    item.mask = LVIF_IMAGE | LVIF_STATE | LVIF_PARAM;
    item.iItem = i;
    item.iImage = r.image;
    item.state = r.state;
    item.stateMask = static_cast<UINT>(-1);
    item.lParam = r.param;
    SendMessageA(Handle(), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
  sorting_ = false;
  Invalidate(true);
  sortColumn_ = column;
}

void TTLMListView::ColumnClicked(int column) {
  if (columnClick_) {
    // With one fresh table, a click on column 2 sorts ascending, a second click descending, and a
    // click on column 0 ascending again. This must run before SortByColumn, which overwrites
    // sortColumn_ with the clicked column.
    sortDescending = column == sortColumn_ ? !sortDescending : false;
    SortByColumn(column, sortDescending);
  }
  if (OnColumnClick) OnColumnClick(column);
}

LRESULT TTLMListView::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == win::kReflect + WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
    switch (hdr->code) {
      case NM_CLICK:
        FireClick();
        break;
      case NM_DBLCLK:
        if (OnDblClick) OnDblClick();
        break;
      case LVN_ITEMCHANGED: {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lp);
        // Exclusive or keeps the bits that changed: moving only the focus leaves the selected bit
        // 0 and reports nothing.
        if ((nm->uChanged & LVIF_STATE) && ((nm->uOldState ^ nm->uNewState) & LVIS_SELECTED) && OnChange && !sorting_) OnChange();
        break;
      }
      case LVN_COLUMNCLICK:
        ColumnClicked(reinterpret_cast<const NMLISTVIEW*>(lp)->iSubItem);
        break;
      default:
        break;
    }
    return 0;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
