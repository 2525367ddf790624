#pragma once
// TTLMCalendar: the system month calendar as the calendar element. Day, Month and Year are the
// selected date; it starts on the current date.
//   OnClick   MCN_SELECT: the user picked a day (keys or mouse)
// The system's month calendar draws no grid lines, so SetGridLines only records the choice.
// Each font the month calendar is given costs one GDI object until the program ends (the control
// makes a bold copy and never frees the one before), so it keeps its own font from creation and
// only a font that differs from its current one is passed on.
#include "controls/Common.h"

namespace taluma::controls {

class TTLMCalendar : public TTLMControl {
 public:
  ~TTLMCalendar() override;
  bool Create(HWND parent, const win::Place& p, int id = 0);

  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  // False (nothing changes) for a date that does not exist.
  bool SetDate(int year, int month, int day) const;
  // Selects month 1..12 of the shown year, keeping the day where the month has it (else its last day).
  bool SetMonth(int month) const;
  void SetBorder(bool on) const;  // NOBORDER: off
  void SetGridLines(bool on) { gridLines_ = on; }
  bool GridLines() const { return gridLines_; }
  void SetColors(COLORREF background, COLORREF text) override;
  // The smallest size that shows a whole month (MCM_GETMINREQRECT), border included.
  SIZE MinimumSize() const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  SYSTEMTIME Selected() const;
  bool gridLines_ = true, creating_ = false;
};

// Days in a month of the Gregorian calendar; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

}  // namespace taluma::controls
