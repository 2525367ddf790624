/*
 * Queues named events for the running script, makes it wait for them, and drives its timer slots
 * from platform ticks. The queue, timers, last message parameters and wait limit live together in
 * the runtime's event state. A started slot holds a platform timer id; each tick finds its slot by
 * that id, refreshes the elapsed time and display, and at the target posts an event and stops the
 * slot. The wait loop sleeps in short rounds and pumps messages between them. Events leave the
 * queue in the order they were posted.
 */
#include "language/Events.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "language/Numbers.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/DateTime.h"
#include "language/Values.h"

namespace taluma {
namespace {

EventState& Events() { return TheRuntime().events; }

// Clock text of a span or time of day: whole days, then hours, minutes, seconds, tenths.
struct ClockParts {
  long days;
  int h, m, s, tenths;
};
// Works in whole tenths of a second, 864000 to the day: 1.25 days is 1080000 tenths, so 1 day and
// 216000 left over, which is 6 hours. The small addition keeps a value a rounding error below a
// whole tenth from dropping to the previous one. Negative spans count as zero.
ClockParts SplitDays(double value) {
  if (value < 0) value = 0;
  auto tenths = static_cast<long long>(std::floor(value * 864000.0 + 1e-6));
  ClockParts p{};
  p.days = static_cast<long>(tenths / 864000);
  tenths %= 864000;
  p.h = static_cast<int>(tenths / 36000);
  p.m = static_cast<int>(tenths / 600 % 60);
  p.s = static_cast<int>(tenths / 10 % 60);
  p.tenths = static_cast<int>(tenths % 10);
  return p;
}

// An alarm shows the current time of day, a countdown the span left, a chronometer the span since
// its start.
std::string DisplayText(const TimerSlot& t, double now) {
  char buf[64];
  if (t.kind == TimerKind::Alarm) {
    const ClockParts p = SplitDays(now - std::floor(now));
    std::snprintf(buf, sizeof buf, "%2.2d:%2.2d:%2.2d:%1.1d", p.h, p.m, p.s, p.tenths);
  } else {
    const ClockParts p = SplitDays(t.kind == TimerKind::Countdown ? t.target - now : now - t.start);
    std::snprintf(buf, sizeof buf, "%ld - %2.2d:%2.2d:%2.2d:%1.1d", p.days, p.h, p.m, p.s, p.tenths);
  }
  std::string text = buf;
  if (text.size() > 40) text.resize(40);
  return text;
}

const char* KindWord(TimerKind k) {
  return k == TimerKind::Alarm ? "ALARM" : k == TimerKind::Countdown ? "CTDOWN" : "CHRONO";
}

void StopSlot(TimerSlot& t) {
  if (t.systemTimer != 0) Clock().StopTimer(t.systemTimer);
  t.systemTimer = 0;
}

// TIMER START's time argument as the slot's target; false when the text is no valid time.
bool StartTarget(TimerKind kind, const std::string& text, double now, double& target) {
  const Settings& ds = CurrentSettings();
  if (kind != TimerKind::Alarm) {
    const auto span = ParseDaysTime(text, ds);
    if (!span) return false;
    // A chronometer gets an end here too, so it also stops and posts its event once the span has
    // passed.
    target = now + *span;
    return true;
  }
  // A full date and time is taken as it stands, even in the past, where the first tick fires it;
  // only a bare time rolls over to tomorrow.
  if (const auto moment = ParseDateAndTime(text, ds, CurrentYear())) {
    target = *moment;
    return true;
  }
  const auto time = ParseTime(text, ds);
  if (!time) return false;
  target = std::floor(now) + *time;
  if (target <= now) target += 1;  // that time has passed today: tomorrow
  return true;
}

// Neighbouring words may share letters: STOP and PAUSE use the same P.
constexpr PackedWords kTimerOps{"STARTSTOPAUSEASSIGN"};
constexpr PackedWords kKinds{"ALARMCTDOWNCHRONO"};
constexpr KeywordList kTimerOpWords{kTimerOps.Text(), "START STOP PAUSE -ASSIGN"};
constexpr KeywordList kKindWords{kKinds.Text(), "ALARM CTDOWN CHRONO"};
static_assert(kTimerOpWords.Consistent() && kKindWords.Consistent());
constexpr KeywordFamily kTimerFamilies[] = {
    {"TIMER", "subcommand", kTimerOpWords},
    {"TIMER START", "kind", kKindWords, 3},
};

// The slot is stopped before its arguments are read, so a START that fails still ends the timer
// that ran there.
void TimerStart(Statement& s, TimerSlot& t) {
  StopSlot(t);
  t.pauseMark = 0;
  const std::string kindWord = Upper(RequiredArg(s.args));
  const std::string time = RequiredArg(s.args);
  if (HasError()) return;
  TimerKind kind;
  switch (kKinds.Find(kindWord)) {
    case kKinds["ALARM"]: kind = TimerKind::Alarm; break;
    case kKinds["CTDOWN"]: kind = TimerKind::Countdown; break;
    case kKinds["CHRONO"]: kind = TimerKind::Chrono; break;
    default: SetError(kErrBadCommandArg); return;
  }
  const double now = Clock().Now();
  double target = 0;
  if (!StartTarget(kind, time, now, target)) {
    SetError(kErrBadCommandArg);
    return;
  }
  t.kind = kind;
  t.target = target;
  t.paused = false;
  t.start = now;
  t.elapsed = 0;
  t.display.clear();
  t.systemTimer = Clock().StartTimer(kTimerPeriodMs);
  if (t.systemTimer == 0) SetError(kErrNoSystemTimer);
}

// Any word but ON resumes. Pausing a paused slot changes nothing, so the first mark stands.
void TimerPause(Statement& s, TimerSlot& t) {
  const bool on = NextArgOr("ON", s.args) == "ON";
  const double now = Clock().Now();
  if (on && !t.paused) {
    t.pauseMark = now - t.start;
  } else if (!on && t.paused) {
    if (t.kind != TimerKind::Alarm) {
      // The paused stretch does not count: both ends move by it.
      t.target = t.target - t.start - t.pauseMark + now;
      // The target must be moved first, as it needs the old start. Start 10, target 15, paused at
      // 12 and resumed at 20: target 23, start 18, so 2 days have run and 3 remain as before.
      t.start = now - t.pauseMark;
    }
    t.pauseMark = 0;
  }
  t.paused = on;
}

}  // namespace

void PostEvent(const std::string& name, int dialog, std::intptr_t data, std::intptr_t value) {
  Events().queue.push_back({name, dialog, data, value});
}

// Only the newest entry is compared, and by name alone: A, B, A are all queued, while a dropped
// repeat loses its own dialog and parameters.
bool PostEventUnlessRepeat(const std::string& name, int dialog, std::intptr_t data, std::intptr_t value) {
  if (!Events().queue.empty() && Events().queue.back().name == name) return false;
  PostEvent(name, dialog, data, value);
  return true;
}

std::optional<EventRecord> TakeEvent() {
  if (Events().queue.empty()) return std::nullopt;
  EventRecord r = std::move(Events().queue.front());
  Events().queue.pop_front();
  return r;
}

void ClearEvents() { Events().queue.clear(); }
std::size_t EventsPending() { return Events().queue.size(); }
MessageParams LastMessageParams() { return Events().lastParams; }

std::string EventFunction(ArgCursor& c) {
  const std::string option = Upper(NextFuncArg(c));
  std::optional<EventRecord> r = TakeEvent();
  // With nothing queued, the parameters of the event taken before stay readable.
  if (!r) return {};
  Events().lastParams = {r->data, r->value};
  if (option == "D") return r->name + CurrentSettings().fieldSep + IntText(r->dialog);
  return r->name;
}

// Each duration restarts the clock, so the last one given counts. With EVENT alone there is no
// deadline: only an event or the runtime's stop flag ends the wait.
void WaitCommand(Statement& s) {
  bool eventMode = false, timeoutMode = false;
  long long& limitMs = Events().waitLimitMs;
  ClockPlatform& clock = Clock();
  std::int64_t started = clock.TickMs();
  std::string arg = NextArgOr("1", s.args);
  while (!arg.empty()) {
    if (Upper(Trimmed(arg)) == "EVENT") {
      eventMode = true;
    } else {
      timeoutMode = true;
      started = clock.TickMs();
      const std::optional<double> seconds = ReadFloat(arg);
      if (!seconds || !std::isfinite(*seconds)) {
        SetError(kErrBadCommandArg);
      } else {
        // Negative waits end at once; absurdly long ones are capped rather than overflowing.
        limitMs = static_cast<long long>(std::llround(std::clamp(*seconds, 0.0, 1e9) * 1000.0));
      }
    }
    arg = NextArg(s.args);
  }

  Runtime& rt = TheRuntime();
  bool limitPassed = false;
  for (;;) {
    // The last round is cut at the deadline: no WAIT sleeps longer than it was asked to.
    long long round = CurrentSettings().sleepTime;
    // With a limit of 1000 ms, 990 gone and a sleep time of 50, this round sleeps 10.
    if (timeoutMode) round = std::clamp(limitMs - (clock.TickMs() - started), 0LL, round);
    clock.Sleep(static_cast<int>(round));
    if (const auto hook = TheRuntime().hooks.waitRound) hook();
    Ui().PumpMessages();
    if (timeoutMode) {
      limitPassed = clock.TickMs() - started >= limitMs;
    }
    // Checked after sleeping and pumping, so an event already queued still costs one round.
    if (eventMode && !Events().queue.empty()) break;
    if (limitPassed || rt.stop) break;
    if (!eventMode && !timeoutMode) break;  // cannot happen: the first argument defaults to "1"
  }
  // If a real event arrives in the round that passes the limit, TIMER is queued behind it.
  if (eventMode && timeoutMode && limitPassed) PostEvent("TIMER");
  if (rt.trace.on && !Events().queue.empty()) rt.trace.result = "Event: " + Events().queue.front().name;
}

std::span<const KeywordFamily> TimerKeywordFamilies() { return kTimerFamilies; }

void TimerCommand(Statement& s) {
  const std::string op = Upper(RequiredArg(s.args));
  const std::string slotText = RequiredArg(s.args);
  if (HasError()) return;
  const int slot = ReadInt(slotText);
  if (slot == kNotANumber || slot < 1 || slot > kTimerSlots || UpperAscii(slotText[0]) == 'E') {
    SetError(kErrBadCommandArg);
    return;
  }
  TimerSlot& t = Events().timers[static_cast<std::size_t>(slot - 1)];
  constexpr PackedWords kOps = kTimerOps;
  switch (kOps.Find(op)) {
    case kOps["START"]: TimerStart(s, t); break;
    case kOps["STOP"]:
      StopSlot(t);
      // Elapsed time and display are left as the last tick set them.
      t.paused = false;
      break;
    case kOps["PAUSE"]: TimerPause(s, t); break;
    default: SetError(kErrBadCommandArg); break;
  }
}

// Out-of-range numbers go to the nearest slot: 0 reads slot 1, 12 reads slot 9.
const TimerSlot& TimerSlotState(int slot) { return Events().timers[static_cast<std::size_t>(std::clamp(slot, 1, kTimerSlots) - 1)]; }

void TimerTick(unsigned systemTimer) {
  // Stopped slots hold id 0, so a zero id would match one of them.
  if (systemTimer == 0) return;
  for (std::size_t i = 0; i < Events().timers.size(); ++i) {
    TimerSlot& t = Events().timers[i];
    if (t.systemTimer != systemTimer) continue;
    if (t.paused) return;
    double now = Clock().Now();
    if (now >= t.target) {
      // Slot 3 running a countdown posts TIMER3CTDOWN.
      PostEvent("TIMER" + IntText(static_cast<long long>(i + 1)) + KindWord(t.kind));
      StopSlot(t);
      // A late tick is counted as the target itself, so a finished countdown shows zero and
      // elapsed is the exact span.
      now = t.target;
    }
    t.elapsed = now - t.start;
    t.display = DisplayText(t, now);
    return;
  }
}

void SystemTimeChanged() {
  const double now = Clock().Now();
  for (TimerSlot& t : Events().timers) {
    // An alarm keeps its clock moment, and a paused slot is rebuilt from its mark on resuming.
    if (t.systemTimer == 0 || t.paused || t.kind == TimerKind::Alarm) continue;
    const double span = t.target - t.start;
    // Uses the elapsed time of the last tick, as the old start no longer fits the new clock: start
    // 10, target 12, elapsed 0.5 and a clock now at 20 give 19.5 and 21.5.
    t.start = now - t.elapsed;
    t.target = t.start + span;
  }
}

void StopAllTimers() {
  for (TimerSlot& t : Events().timers) StopSlot(t);
}

void ResetEvents() {
  // Must come first: replacing the state forgets the ids needed to stop the platform's timers.
  StopAllTimers();
  Events() = EventState{};
}

}  // namespace taluma
