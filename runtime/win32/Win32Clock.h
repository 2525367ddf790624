#pragma once
// The clock slice on Windows: local time, sleeping and the system timers script timers tick on.

#include <windows.h>

#include "language/ClockPlatform.h"

namespace taluma {

class Win32Clock final : public ClockPlatform {
 public:
  void Sleep(int milliseconds) override;
  double Now() override;
  unsigned StartTimer(int milliseconds) override;
  void StopTimer(unsigned id) override;
};

// A system time as a date-time number (local when the time is).
double DateTimeOf(const SYSTEMTIME& t);

}  // namespace taluma
