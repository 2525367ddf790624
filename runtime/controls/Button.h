#pragma once
// TTLMButton, a system push button that takes part in the form's Enter/Escape handling, and TTLMCheck,
// a system check box that is transparent on a themed form.
#include <string>

#include "controls/Common.h"

namespace taluma::controls {

class TTLMButton : public TTLMControl {
 public:
  ~TTLMButton() override;
  bool Create(HWND parent, const std::string& caption, const win::Place& p, int id = 0);

  void SetDefault(bool on);
  bool Default() const { return default_; }
  void SetCancel(bool on) { cancel_ = on; }
  bool Cancel() const { return cancel_; }
  void SetModalResult(int r) { modalResult_ = r; }
  bool IsDefaultNow() const { return isDefaultNow_; }
  // What a click does: the form's modal result (a window property of the form), then OnClick.
  void Click();

  bool DialogKey(WPARAM vk) override;
  bool DialogChar(char c) override;
  void FocusChanged(HWND focused) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void UpdateStyle();
  bool default_ = false, cancel_ = false, isDefaultNow_ = false, hover_ = false;
  int modalResult_ = 0;
};

// The form's modal result as set by the last button click (0 for none).
int FormModalResult(HWND form);

class TTLMCheck : public TTLMControl {
 public:
  ~TTLMCheck() override;
  bool Create(HWND parent, const std::string& caption, const win::Place& p, int id = 0);
  bool Checked() const { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool on) const { SendMessageA(Handle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

// The caption's accelerator: the character after a single '&', upper-cased; 0 when there is none.
char AcceleratorOf(const std::string& caption);

}  // namespace taluma::controls
