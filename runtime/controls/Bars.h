#pragma once
// TTLMStatus (the system status bar) and TTLMTrackbar (the system track bar): thin wrappers that add
// what the elements need. The hint window is in Hints.h.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/Common.h"
#include "controls/Hints.h"
#include "controls/Text.h"

namespace taluma::controls {

class TTLMStatus : public TTLMControl {
 public:
  ~TTLMStatus() override;
  // The size grip only on a sizeable form.
  bool Create(HWND parent, bool sizeGrip, int id = 0);
  // The panels' right edges (-1: to the end) and how their texts align (left when not given).
  void SetPanels(const std::vector<int>& rightEdges, const std::vector<TextAlign>& aligns = {});
  // In the panel's alignment.
  void SetPanelText(int panel, const std::string& text) const;
  void SetSimpleText(const std::string& text) const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  std::vector<TextAlign> aligns_;
};

class TTLMTrackbar : public TTLMControl {
 public:
  ~TTLMTrackbar() override;
  // `ticks`: TBS_BOTTOM (right of a vertical bar), TBS_TOP (left) or TBS_BOTH.
  bool Create(HWND parent, const win::Place& p, bool vertical = false, int id = 0, DWORD ticks = TBS_BOTTOM);
  void SetPosition(int pos) const { SendMessageA(Handle(), TBM_SETPOS, TRUE, pos); }
  int Position() const { return static_cast<int>(SendMessageA(Handle(), TBM_GETPOS, 0, 0)); }
  void SetRange(int min, int max);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  int min_ = 0, max_ = 100;
};

// The default height of the track bar and the spin-edit-like elements.
int ArrowHeight();


}  // namespace taluma::controls
