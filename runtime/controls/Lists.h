#pragma once
// TTLMList (the system list box) and TTLMCombo (the system combo box): the list and combo elements.
// They add no behaviour of their own, only typed access and the notifications the dialog wires:
//   TTLMList   OnClick     LBN_SELCHANGE       OnDblClick  LBN_DBLCLK      OnMouseDown  a mouse press
//   TTLMCombo  OnClick     CBN_SELCHANGE       OnExit      CBN_KILLFOCUS   OnMouseDown  a mouse press
// Sorted and multi-select (list) or drop-down-list (combo) are window styles: changing them on a
// live control makes the window again with the same items, text, selection, font and place.
#include <string>
#include <vector>

#include "controls/Common.h"
#include "winbase/Handle.h"

namespace taluma::controls {

class TTLMList : public TTLMControl {
 public:
  ~TTLMList() override;
  bool Create(HWND parent, const win::Place& p, bool multiSelect = false, bool sorted = false, int id = 0);
  Notify OnDblClick;

  void SetSorted(bool on);
  void SetMultiSelect(bool on);
  bool Sorted() const { return sorted_; }
  bool MultiSelect() const { return multi_; }

  int Add(const std::string& text) const;  // the new item's index (sorted: where it landed), -1 on failure
  void Insert(int index, const std::string& text) const;
  void Delete(int index) const;
  void Clear() const;
  int Count() const;
  std::string Item(int index) const;  // empty for an index out of range
  void SetItems(const std::vector<std::string>& items) const;
  std::vector<std::string> Items() const;
  // The selected item (with multi-select: the one with the focus); -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index) const;
  bool Selected(int index) const;
  void SetSelected(int index, bool on) const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  DWORD Style() const;
  void Recreate();
  HWND parent_ = nullptr;
  int id_ = 0;
  bool multi_ = false, sorted_ = false;
};

class TTLMCombo : public TTLMControl {
 public:
  ~TTLMCombo() override;
  // p.height is the closed combo's height as the dialog places it; the drop-down shows 8 items.
  bool Create(HWND parent, const win::Place& p, bool dropDownList = false, bool sorted = false, int id = 0);
  Notify OnExit;

  void SetSorted(bool on);
  // Drop-down list: the text cannot be edited, only chosen.
  void SetDropDownList(bool on);
  bool Sorted() const { return sorted_; }
  bool DropDownList() const { return list_; }

  int Add(const std::string& text) const;
  void Insert(int index, const std::string& text) const;
  void Delete(int index) const;
  void Clear() const;
  int Count() const;
  std::string Item(int index) const;
  void SetItems(const std::vector<std::string>& items) const;
  std::vector<std::string> Items() const;
  int ItemIndex() const;  // -1 for none (CB_GETCURSEL answers CB_ERR)
  void SetItemIndex(int index) const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  DWORD Style() const;
  void Recreate();
  HWND parent_ = nullptr;
  int id_ = 0, height_ = 0;
  bool list_ = false, sorted_ = false;
};

}  // namespace taluma::controls
