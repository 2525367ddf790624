/*
 * Wraps the system month calendar, which itself holds the selected date: every getter asks the
 * control anew and nothing is cached here. Dates are checked against the Gregorian month lengths
 * before they are sent. Selections come back as a reflected WM_NOTIFY and become clicks, and font
 * messages are filtered on the way in.
 */
#include "controls/Calendar.h"

#include <commctrl.h>

namespace taluma::controls {

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // Century years are leap years only when divisible by 400: 2000 has 29 days in February, 1900
  // has 28.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

TTLMCalendar::~TTLMCalendar() { Destroy(); }

bool TTLMCalendar::Create(HWND parent, const win::Place& p, int id) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};
  InitCommonControlsEx(&icc);
  // While this is set, HandleMessage drops WM_SETFONT, so a font sent during creation never
  // reaches the control.
  creating_ = true;
  const bool made = CreateSystem(MONTHCAL_CLASSA, parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, p, {}, id);
  creating_ = false;
  return made;
}

SYSTEMTIME TTLMCalendar::Selected() const {
  SYSTEMTIME st{};
  // When the control gives no answer the current local date stands in, so callers always have a
  // usable year and month.
  if (!SendMessageA(Handle(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) GetLocalTime(&st);
  return st;
}

int TTLMCalendar::Year() const { return Selected().wYear; }
int TTLMCalendar::Month() const { return Selected().wMonth; }
int TTLMCalendar::Day() const { return Selected().wDay; }

bool TTLMCalendar::SetDate(int year, int month, int day) const {
  // The years are the range SYSTEMTIME supports. DaysInMonth gives 0 for a month outside 1 to 12,
  // so every day of month 13 fails the last test.
  if (year < 1601 || year > 30827 || day < 1 || day > DaysInMonth(year, month)) return false;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  return SendMessageA(Handle(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st)) != 0;
}

bool TTLMCalendar::SetMonth(int month) const {
  const SYSTEMTIME now = Selected();
  const int days = DaysInMonth(now.wYear, month);
  if (!days) return false;
  // From 31 January 2023, choosing February gives 28, since 31 exceeds that month's length.
  return SetDate(now.wYear, month, now.wDay <= days ? now.wDay : days);
}

void TTLMCalendar::SetBorder(bool on) const {
  LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
  style = on ? style | WS_BORDER : style & ~static_cast<LONG_PTR>(WS_BORDER);
  SetWindowLongPtrA(Handle(), GWL_STYLE, style);
  // Windows caches the frame, so a changed border style takes effect only after SWP_FRAMECHANGED
  // makes it recalculate.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TTLMCalendar::SetColors(COLORREF background, COLORREF text) {
  // CLR_INVALID leaves the control's present colour as it is.
  if (background != CLR_INVALID) {
    SendMessageA(Handle(), MCM_SETCOLOR, MCSC_MONTHBK, background);
    SendMessageA(Handle(), MCM_SETCOLOR, MCSC_BACKGROUND, background);
  }
  if (text != CLR_INVALID) SendMessageA(Handle(), MCM_SETCOLOR, MCSC_TEXT, text);
}

SIZE TTLMCalendar::MinimumSize() const {
  RECT r{};
  SendMessageA(Handle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r));
  RECT frame = r;
  // The control reports its client area only. With a one-pixel border, 200 by 150 becomes 202 by
  // 152.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
  return {frame.right - frame.left, frame.bottom - frame.top};
}

LRESULT TTLMCalendar::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETFONT && (creating_ || reinterpret_cast<HFONT>(wp) == Font())) return 0;
  if (msg == win::kReflect + WM_NOTIFY) {
    if (reinterpret_cast<const NMHDR*>(lp)->code == static_cast<UINT>(MCN_SELECT)) FireClick();
    return 0;
  }
  return TTLMControl::HandleMessage(msg, wp, lp);
}

}  // namespace taluma::controls
