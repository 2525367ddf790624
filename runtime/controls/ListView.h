#pragma once
// TTLMListView: the system list view in report view as the table element: column headers,
// read-only captions, the selection kept visible without the focus. Rows are a caption and one
// sub-item per further column. With ColumnClick (COLUMNSORT) a header click sorts by that column,
// ascending, and descending when the same column is clicked again.
//   OnClick                 NM_CLICK: a mouse press on the table
//   OnChange                LVN_ITEMCHANGED: a row's selection changed
//   OnDblClick              NM_DBLCLK
//   OnColumnClick(column)   LVN_COLUMNCLICK (0 = caption), after the table sorted itself; only with
//                           ColumnClick on (otherwise the headers are no buttons)
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/Common.h"

namespace taluma::controls {

enum class ColumnAlign { Left, Right, Centre };

// The one descending flag all tables share: a header click on the table's sort column toggles it,
// any other column clears it.
bool TableSortDescending();
void SetTableSortDescending(bool on);

class TTLMListView : public TTLMControl {
 public:
  static constexpr int kNoSortColumn = 255;

  ~TTLMListView() override;
  // Sorted: kept sorted by caption text as rows are added.
  bool Create(HWND parent, const win::Place& p, bool multiSelect = false, bool sorted = false, int id = 0);
  Notify OnChange;
  Notify OnDblClick;
  std::function<void(int column)> OnColumnClick;

  // Width -1: fit the column to its header.
  int AddColumn(const std::string& caption, int width = -1, ColumnAlign align = ColumnAlign::Left) const;
  int ColumnCount() const;
  void ClearColumns() const;

  // Image -1: none (an image index into SmallImages otherwise). Answers the new row's index.
  int AddRow(const std::vector<std::string>& cells, int image = -1) const;
  // At `index` (a sorted table puts it in its place); answers where it went.
  int InsertRow(int index, const std::vector<std::string>& cells, int image = -1) const;
  void SetRow(int index, const std::vector<std::string>& cells) const;
  std::vector<std::string> Row(int index) const;  // caption, then every column's sub-item
  // Column 0 is the caption, k the k-th sub-item; empty when the row has none.
  std::string Cell(int row, int column) const;
  void DeleteRow(int index) const;
  void Clear() const;
  int Count() const;
  int ItemIndex() const;  // the first selected row, -1 for none
  // Deselects every row, then selects and focuses `index` (-1: none).
  void SetItemIndex(int index) const;
  bool Selected(int index) const;
  void SetSmallImages(HIMAGELIST images) const;
  void SetColors(COLORREF background, COLORREF text) override;

  void SetColumnClick(bool on);
  bool ColumnClick() const { return columnClick_; }
  // Numbers by value, other texts by character code; the table's sort column becomes `column`.
  void SortByColumn(int column, bool descending);
  int SortColumn() const { return sortColumn_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void ColumnClicked(int column);
  bool columnClick_ = false;
  int sortColumn_ = kNoSortColumn;
  bool sorting_ = false;  // rewriting rows: their selection changes are not the user's
};

}  // namespace taluma::controls
