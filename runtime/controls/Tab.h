#pragma once
// TTLMTab: the system tab control as the dialog's tab element. It is a container: elements placed
// inside it become its children and stay whatever tab is selected (one strip, not pages).
//   OnTabSelected(caption)   TCN_SELCHANGE: the user chose a tab; OnClick fires with it
#include <functional>
#include <string>
#include <vector>

#include "controls/Common.h"

namespace taluma::controls {

class TTLMTab : public TTLMControl {
 public:
  ~TTLMTab() override;
  bool Create(HWND parent, const std::vector<std::string>& captions, const win::Place& p, int id = 0);
  std::function<void(const std::string& caption)> OnTabSelected;

  void SetTabs(const std::vector<std::string>& captions) const;
  int Count() const;
  std::string Caption(int index) const;
  int TabIndex() const;  // -1 with no tabs
  void SetTabIndex(int index) const;
  // The part of the client area below the tabs, where children belong.
  RECT DisplayRect() const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace taluma::controls
