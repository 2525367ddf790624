#pragma once
// TTLMRadioGroup: a group frame holding one TTLMGroupBtn per item, laid out in columns. TTLMRadio is
// the element class.
#include <memory>
#include <string>
#include <vector>

#include "controls/Group.h"

namespace taluma::controls {

class TTLMRadioGroup;

class TTLMGroupBtn : public TTLMControl {
 public:
  ~TTLMGroupBtn() override;
  bool Create(TTLMRadioGroup& group, int index);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  TTLMRadioGroup* group_ = nullptr;
  int index_ = 0;
  bool inClick_ = false;
};

class TTLMRadioGroup : public TTLMCustomGroup {
 public:
  ~TTLMRadioGroup() override;
  void SetItems(const std::vector<std::string>& items);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItemIndex(int index);
  int ItemIndex() const { return itemIndex_; }
  void SetColumns(int columns);
  int Columns() const { return columns_; }
  void SetEnabled(bool on) override;
  void SetColors(COLORREF background, COLORREF text) override;
  // The buttons, for tests and the dialog's element code.
  HWND Button(int i) const { return buttons_[static_cast<size_t>(i)]->Handle(); }
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }

 protected:
  void Arrange() override;

 private:
  friend class TTLMGroupBtn;
  void ButtonClicked(int index);
  std::vector<std::string> items_;
  std::vector<std::unique_ptr<TTLMGroupBtn>> buttons_;
  int itemIndex_ = -1, columns_ = 1;
  bool updating_ = false;
};

using TTLMRadio = TTLMRadioGroup;

}  // namespace taluma::controls
