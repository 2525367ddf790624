#pragma once
// Time, waiting and timers: the clock slice of the platform interface. The defaults are real
// (standard library), so waits work natively too. Windows-free.

#include <cstdint>

namespace taluma {

class ClockPlatform {
 public:
  virtual ~ClockPlatform() = default;
  virtual void Sleep(int milliseconds);
  virtual double Now();           // local date-time number
  virtual std::int64_t TickMs();  // a monotonic millisecond count
  // A repeating system timer whose ticks call TimerTick(id); 0 when none can be had.
  virtual unsigned StartTimer(int /*milliseconds*/) { return 0; }
  virtual void StopTimer(unsigned /*id*/) {}
};

// The installed slice; the standard library's until something is installed.
ClockPlatform& Clock();
// Installs the slice (not owned; must outlive the script); nullptr restores the default one.
void Install(ClockPlatform* slice);

// The installed clock's local time as a date-time number, and its year.
double NowDateTime();
int CurrentYear();

}  // namespace taluma
