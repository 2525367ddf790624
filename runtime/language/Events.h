#pragma once
// The event queue, the wait loop and the nine script timers. Producers (dialogs, timers, hot keys,
// message hooks) append to the one queue from inside message processing on the script's thread; the
// script takes events with @event. Windows-free: sleeping, pumping and system timers go through the
// platform interface.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>

#include "language/ArgCursor.h"
#include "language/Keywords.h"
#include "language/Statement.h"

namespace taluma {

struct EventRecord {
  std::string name;
  int dialog = 0;         // index of the dialog that raised it; 0 for timers and time-outs
  std::intptr_t data = 0;  // word parameter of a message-hook event
  std::intptr_t value = 0;  // long parameter of a message-hook event
};

void PostEvent(const std::string& name, int dialog = 0, std::intptr_t data = 0, std::intptr_t value = 0);
// For producers that fire in bursts (mouse moves, repeated changes): nothing is queued when the last
// queued event has the same name. True when the event was queued.
bool PostEventUnlessRepeat(const std::string& name, int dialog = 0, std::intptr_t data = 0,
                           std::intptr_t value = 0);
std::optional<EventRecord> TakeEvent();
void ClearEvents();
std::size_t EventsPending();

// Word and long parameters of the event @event took last (read by @msgparams).
struct MessageParams {
  std::intptr_t data = 0;
  std::intptr_t value = 0;
};
MessageParams LastMessageParams();

// @event(option): the head event's name, with "D" also the field separator and its dialog index.
std::string EventFunction(ArgCursor& c);

void WaitCommand(Statement& s);
void TimerCommand(Statement& s);
// TIMER's words, for the vocabulary export.
std::span<const KeywordFamily> TimerKeywordFamilies();

// Called once per wait round before messages are pumped; the controls install the check that tells
// an element the mouse has left it.
using WaitRoundHook = void (*)();
void SetWaitRoundHook(WaitRoundHook hook);

// Timer slots 1..9.
inline constexpr int kTimerSlots = 9;
inline constexpr int kTimerPeriodMs = 99;
enum class TimerKind : std::uint8_t { Alarm = 0, Countdown = 1, Chrono = 2 };
struct TimerSlot {
  unsigned systemTimer = 0;  // 0 = not running
  TimerKind kind = TimerKind::Alarm;
  bool paused = false;
  double elapsed = 0;  // days
  double start = 0;
  double pauseMark = 0;
  double target = 0;
  std::string display;  // at most 40 characters
};

// What the event queue and the timers hold for the running script.
struct EventState {
  std::deque<EventRecord> queue;
  MessageParams lastParams;
  std::array<TimerSlot, kTimerSlots> timers;
  long long waitLimitMs = 0;  // WAIT's last readable limit: an unreadable duration keeps it
};
const TimerSlot& TimerSlotState(int slot);  // 1..9

// A system timer's tick (the platform calls it); unknown ids do nothing.
void TimerTick(unsigned systemTimer);
// The system clock was changed: running countdowns and chronometers keep their elapsed time.
void SystemTimeChanged();
// Shut-down and interpreter reset: kills every running system timer, empties the queue.
void StopAllTimers();
void ResetEvents();

}  // namespace taluma
