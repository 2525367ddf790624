/*
 * Implements the script clock with Windows local time, Sleep and window-less system timers whose
 * ticks go to TimerTick.
 */
#include "win32/Win32Clock.h"

#include <algorithm>

#include "language/DateTime.h"
#include "language/Events.h"

namespace taluma {
namespace {

void CALLBACK ScriptTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  try {
    TimerTick(static_cast<unsigned>(id));
  } catch (...) {
    // Nothing may unwind into the system's dispatcher.
  }
}

}  // namespace

double DateTimeOf(const SYSTEMTIME& t) {
  // A whole day is 1, so 06:00 adds 21600 / 86400 = 0.25. A date that cannot be encoded counts as
  // day 0 and leaves just the time.
  return EncodeDate(t.wYear, t.wMonth, t.wDay).value_or(0.0) +
         (t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0) / 86400.0;
}

// Without the lower bound, -1 would turn into INFINITE and never return.
void Win32Clock::Sleep(int milliseconds) { ::Sleep(static_cast<DWORD>(std::max(milliseconds, 0))); }

double Win32Clock::Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return DateTimeOf(t);
}

unsigned Win32Clock::StartTimer(int milliseconds) {
  // With no window the system ignores the id passed in and returns a new one, which StopTimer
  // needs; 0 means failure. Ticks arrive only while the thread dispatches messages.
  return static_cast<unsigned>(SetTimer(nullptr, 0, static_cast<UINT>(milliseconds), ScriptTimerProc));
}

void Win32Clock::StopTimer(unsigned id) { KillTimer(nullptr, id); }

}  // namespace taluma
