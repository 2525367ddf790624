#pragma once
// TTLMSpinEdit: a number field with up and down buttons, the spin element. One window of its own
// holds the system edit and the system up-down control beside it, so the element moves, hides and
// sizes as one. MinValue and MaxValue limit the value only when they differ (both 0: no limit).
//   OnClick   the value changed by the user: typed (EN_CHANGE) or stepped (UDN_DELTAPOS, arrow keys)
#include <string>

#include "controls/Common.h"
#include "winbase/Handle.h"

namespace taluma::controls {

class TTLMSpinEdit : public TTLMControl {
 public:
  ~TTLMSpinEdit() override;
  bool Create(HWND parent, const win::Place& p, int id = 0);

  void SetMinValue(int v) { min_ = v; }
  void SetMaxValue(int v) { max_ = v; }
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetIncrement(int step) { increment_ = step; }
  // Shown clamped to the limits; a programmatic change does not fire OnClick.
  void SetValue(int v);
  // The number in the field, clamped; the minimum when the field holds no number.
  int Value() const;
  // NOEDIT: the number can only be stepped, not typed.
  void SetEditable(bool on) const;
  HWND EditHandle() const { return edit_; }
  HWND UpDownHandle() const { return updown_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  int Clamp(long long v) const;
  void Layout() const;
  void Step(int delta);
  HWND edit_ = nullptr, updown_ = nullptr;
  int min_ = 0, max_ = 0, increment_ = 1, last_ = 0;
  bool updating_ = false;
};

}  // namespace taluma::controls
