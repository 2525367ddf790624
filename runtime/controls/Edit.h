#pragma once
// TTLMEdit: the system edit; WantReturns makes it multi-line, WantTabs lets it keep the Tab key.
#include <string>

#include "controls/Common.h"

namespace taluma::controls {

class TTLMEdit : public TTLMControl {
 public:
  ~TTLMEdit() override;
  bool Create(HWND parent, const std::string& text, const win::Place& p, int id = 0);
  Notify OnExit;

  // Changing any of these three recreates the window (the styles only count at creation).
  void SetWantReturns(bool on);
  void SetWordWrap(bool on);
  void SetScrollBars(bool on);
  void SetWantTabs(bool on) { wantTabs_ = on; }
  void SetPasswordChar(char c) const { SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<unsigned char>(c), 0); }
  void SetReadOnly(bool on) const { SendMessageA(Handle(), EM_SETREADONLY, on, 0); }
  // The style bits for the current settings.
  DWORD Style() const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Recreate();
  bool wantReturns_ = false, wordWrap_ = false, scrollBars_ = false, wantTabs_ = false;
  HWND parent_ = nullptr;
  int id_ = 0;
};

}  // namespace taluma::controls
