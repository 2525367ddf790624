// @datetime: a date-time number or text in, a number or formatted text out; @timer: a timer slot.
#include <cmath>
#include <cstdio>

#include "language/Events.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"
#include "language/ClockPlatform.h"
#include "language/DateTime.h"
#include "builtins/Dispatch.h"
#include "language/Numbers.h"

namespace taluma {
namespace {

// A number when the text has neither separator; else a date (up to the first blank) and/or a time.
std::optional<double> DateTimeValue(std::string_view text, const Settings& s) {
  const bool hasDate = text.find(s.dateSep) != std::string_view::npos;
  const bool hasTime = text.find(s.timeSep) != std::string_view::npos;
  if (!hasDate && !hasTime) return ReadFloat(text, s.decimalSep);
  double value = 0;
  std::string_view rest = text;
  if (hasDate) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // With no blank, the whole remainder is the date, and the empty rest below then skips the time
    // step.
    const std::size_t blank = rest.find(' ');
    const auto date = ParseDate(rest.substr(0, blank), s, CurrentYear());
    if (!date) return std::nullopt;
    value = *date;
    rest = blank == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(blank));
  }
  // Text after the date that holds no time separator is ignored rather than refused.
  if (rest.find(s.timeSep) != std::string_view::npos) {
    const auto time = ParseTime(rest, s);
    if (!time) return std::nullopt;
    // Before day zero the time still counts away from zero: day -2 with a quarter-day time gives
    // -2.25, not -1.75.
    value += value < 0 ? -*time : *time;
  }
  return value;
}

std::string DatetimeFunction(ArgCursor& c) {
  const std::string format = NextFuncArg(c);
  const std::string valueText = NextFuncArg(c);
  const Settings& s = CurrentSettings();
  // An empty value means the current moment, whereas text that cannot be read is an error.
  const auto value = valueText.empty() ? std::optional<double>(NowDateTime()) : DateTimeValue(valueText, s);
  if (!value) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  if (format.empty()) return FloatText(*value, s.decimalSep);
  auto text = FormatDateTime(format, *value, s);
  if (!text) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  return std::move(*text);
}

// The state of a script timer slot, by letter: V display, T type, S state, I setting.
std::string TimerFunction(ArgCursor& c) {
  const std::int32_t number = ReadInt(NextFuncArg(c));
  // Only the first letter counts, in either case; one that matches no case below gives an empty
  // text without an error.
  const std::string letterText = Upper(NextFuncArgOr("V", c));
  if (number < 1 || number > kTimerSlots) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  const TimerSlot& t = TimerSlotState(number);
  switch (letterText[0]) {
    case 'V': return t.display;
    case 'T': return t.kind == TimerKind::Alarm ? "ALARM" : t.kind == TimerKind::Countdown ? "CTDOWN" : "CHRONO";
    // The system timer is tested first, so a slot without one reports 0 even if its paused flag is
    // set.
    case 'S': return t.systemTimer == 0 ? "0" : t.paused ? "2" : "1";
    case 'I': {
      const Settings& s = CurrentSettings();
      if (t.kind == TimerKind::Alarm) return FormatDateTime("ddddd tt", t.target, s).value_or("");
      // A day has 864000 tenths of a second. Rounding keeps a difference that falls just under a
      // tenth from losing it. 905 tenths print as 00:00:01:30:5, that is days, hours, minutes,
      // seconds and tenths.
      const auto tenths = static_cast<long long>(std::llround((t.target - t.start) * 864000.0));
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%2.2lld:%2.2lld:%2.2lld:%2.2lld:%1.1lld", tenths / 864000,
                    tenths / 36000 % 24, tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
      return buffer;
    }
    default: return {};
  }
}

// Each row's position is computed from its word at compile time, so a word absent from the packed
// strings does not build.
constexpr FunctionEntry kDateTime[] = {
    {"TIMER", TimerFunction},
    {"DATETIME", DatetimeFunction},
};
static_assert(FunctionRowsMatch(kDateTime));

}  // namespace

// The dispatch index keeps pointers to these rows, so the table must have static storage.
std::span<const FunctionEntry> DateTimeFunctions() { return kDateTime; }

}  // namespace taluma
