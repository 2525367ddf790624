#pragma once
// TTLMTaskIcon: an icon in the task tray with a tool tip; its left and right clicks are reported.
#include <string>

#include "controls/Common.h"

namespace taluma::controls {

class TTLMTaskIcon : public TTLMControl {
 public:
  // Deactivates first: the shell must not keep an icon whose window is gone.
  ~TTLMTaskIcon() override;
  bool Create(HWND parent);
  // Button: 0 left, 1 right; the point is the cursor in screen coordinates.
  MouseNotify OnTrayClick;

  void SetActive(bool on);
  bool Active() const { return active_; }
  // The icon is not owned: the caller keeps it alive while it is shown.
  void SetIcon(HICON icon);
  void SetToolTip(const std::string& tip);
  const std::string& ToolTip() const { return tip_; }
  UINT IconId() const;
  // The record last passed to the shell.
  const NOTIFYICONDATAA& LastRecord() const { return last_; }

  static constexpr UINT kCallbackMessage = WM_USER;  // 0x400

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  NOTIFYICONDATAA Record() const;
  bool active_ = false;
  HICON icon_ = nullptr;
  std::string tip_;
  NOTIFYICONDATAA last_{};
};

}  // namespace taluma::controls
