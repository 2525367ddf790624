/*
 * Supplies the default sleep, wall clock and tick count from the standard library, while the free
 * functions ask the installed clock, so they follow a replacement.
 */
#include "language/ClockPlatform.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "language/DateTime.h"

namespace taluma {

void ClockPlatform::Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

double ClockPlatform::Now() {
  using namespace std::chrono;
  // One reading gives both the seconds and the milliseconds, so they cannot disagree across a
  // second's boundary.
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // Whole days plus the fraction of the day gone: 18:00 adds 64800 / 86400 = 0.75.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(0.0) +
         (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ms) / 1000.0) / 86400.0;
}

std::int64_t ClockPlatform::TickMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double NowDateTime() { return Clock().Now(); }

int CurrentYear() {
  const auto parts = DecodeDateTime(NowDateTime());
  return parts ? parts->year : 2000;
}

}  // namespace taluma
