// Script timers under the real message loop: starts a countdown through the executor, watches the
// slot's ticks while pumping messages as WAIT does, and prints the observed tick period and how late
// the countdown's event came. Usage: timer_bench [seconds]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "language/Events.h"
#include "language/Executor.h"
#include "language/Interpreter.h"
#include "language/Runtime.h"
#include "win32/Win32Clock.h"
#include "win32/Win32Ui.h"
#include "builtins/Builtins.h"

int main(int argc, char** argv) {
  using namespace taluma;
  using Clock = std::chrono::steady_clock;
  // Text that is no number reads as 0 and is raised to 1, so the countdown has at least one second
  // to run.
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  Win32Ui platform;
  Install(&platform);
  Win32Clock clock;
  Install(&clock);
  char duration[32];
  std::snprintf(duration, sizeof duration, "0 00:00:%02d", std::min(seconds, 59));
  // With the default of 3 the script is the single line TIMER START, 1, CTDOWN, 0 00:00:03.
  const LineStore lines = {std::string("TIMER START, 1, CTDOWN, ") + duration};
  InstallBuiltins();
  ResetInterpreter(lines, ProgramIdentity{"C:\\bench.exe", "C:\\", "bench.exe", ""}, {});
  std::size_t counter = 0;
  std::string result;
  // Taken before the statement runs, so the time to execute TIMER START counts towards the
  // lateness printed at the end.
  const auto start = Clock::now();
  RunStatements(lines, counter, result);
  if (TheRuntime().errorCode != 0) {
    std::printf("TIMER START failed with error %d\n", TheRuntime().errorCode);
    return 1;
  }

  std::vector<double> ticks;  // ms since start at which the slot's elapsed time moved
  double lastElapsed = -1, firedAt = -1;
  // The three extra seconds let a late event still be seen, and end the loop if none comes.
  while (Clock::now() - start < std::chrono::seconds(seconds + 3)) {
    // Wakes for a message or after 5 ms, whichever is first, so the slot is looked at often even
    // when the queue is quiet.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    platform.PumpMessages();
    const double now = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const TimerSlot& slot = TimerSlotState(1);
    // lastElapsed starts at -1, so an elapsed time of 0 on the first pass is already recorded as a
    // tick.
    if (slot.elapsed != lastElapsed) {
      lastElapsed = slot.elapsed;
      ticks.push_back(now);
    }
    if (EventsPending() > 0) {
      firedAt = now;
      break;
    }
  }
  std::vector<double> periods;
  for (std::size_t i = 1; i < ticks.size(); ++i) periods.push_back(ticks[i] - ticks[i - 1]);
  if (periods.empty()) {
    std::printf("no ticks observed\n");
    return 1;
  }
  double sum = 0;
  for (double p : periods) sum += p;
  // The median is read by index and the extremes from the two ends, so all three need the sorted
  // order; with 4 periods the median is the third.
  std::sort(periods.begin(), periods.end());
  std::printf("timer ticks: %zu, period mean %.1f ms, median %.1f ms, min %.1f ms, max %.1f ms (nominal %d ms)\n",
              periods.size() + 1, sum / static_cast<double>(periods.size()), periods[periods.size() / 2],
              periods.front(), periods.back(), kTimerPeriodMs);
  if (firedAt >= 0) {
    std::printf("countdown of %d s fired after %.1f ms (%.1f ms late)\n", seconds, firedAt, firedAt - seconds * 1000.0);
  } else {
    std::printf("countdown of %d s did not fire\n", seconds);
  }
  // Timers stop while both platforms are still installed, and the pointers are cleared before the
  // local objects behind them are destroyed. The casts pick the Install overload, which a bare
  // nullptr would leave ambiguous.
  StopAllTimers();
  Install(static_cast<ClockPlatform*>(nullptr));
  Install(static_cast<UiPlatform*>(nullptr));
  return 0;
}
