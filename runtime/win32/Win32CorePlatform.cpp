/*
 * Gives the language core its Windows services: draining the message queue, message boxes and
 * sounds, process priority, the trace file and the locale. Messages are pumped either at once or,
 * on the timed path, when the caller forces it or 5 ms have passed since the last timed drain. A
 * trace record opens and closes the file for itself, so no handle is held between calls. Locale
 * values pass through one helper that replaces missing or empty answers with a fallback.
 */
#include "win32/Win32CorePlatform.h"

#include <windows.h>
#include <mmsystem.h>

#include "language/DateTime.h"
#include "winbase/Handle.h"
#include "win32/StartupWin.h"
#include "win32/Win32Dialogs.h"

namespace taluma {
namespace {


// GetLocaleInfoA counts the closing NUL, so "," gives n = 2 and one character is kept. 0 means
// failure, which includes a text too long for the buffer, and 1 an empty value; both yield the
// fallback. The result is therefore empty only if the fallback is, and Locale() relies on that
// when it takes [0].
std::string LocaleText(LCTYPE type, const char* fallback) {
  char buffer[80];
  const int n = GetLocaleInfoA(GetThreadLocale(), type, buffer, sizeof buffer);
  return n > 1 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string(fallback);
}

}  // namespace

void Win32CorePlatform::PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Dialog messages are offered here first; one that is taken must not be dispatched a second
    // time.
    if (TranslateDialogMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Under Wine every PeekMessage is a round trip to the server; the tick count is read from shared
// memory, and only every few statements (StatementsPerPumpCheck). A few milliseconds keep timers
// (99 ms) and repainting on time.
void Win32CorePlatform::PumpMessagesIfDue(bool touched) {
  constexpr unsigned long long kPumpIntervalMs = 5;
  const unsigned long long now = GetTickCount64();
  if (!touched && now - lastPump_ < kPumpIntervalMs) return;
  // Stored before pumping: a handler that gets back here during the drain finds a fresh time and
  // does not start another drain at once.
  lastPump_ = now;
  PumpMessages();
}

void Win32CorePlatform::ShowMessage(const std::string& text, const std::string& title, MessageKind kind) {
  const UINT icon = kind == MessageKind::Info      ? MB_ICONINFORMATION
                    : kind == MessageKind::Warning ? MB_ICONWARNING
                                                   : MB_ICONERROR;
  // Owned by the active window of this thread (a dialog of the script when one is up).
  MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_OK | icon);
}

void Win32CorePlatform::Beep(int type) { MessageBeep(static_cast<UINT>(type)); }

void Win32CorePlatform::PlaySoundFile(const std::string& file, bool wait) {
  // SND_NODEFAULT keeps a missing file silent instead of playing the system's default sound.
  PlaySoundA(file.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | (wait ? SND_SYNC : SND_ASYNC));
}

void Win32CorePlatform::SetPriority(PriorityClass priority) {
  const DWORD cls = priority == PriorityClass::High       ? HIGH_PRIORITY_CLASS
                    : priority == PriorityClass::Realtime ? REALTIME_PRIORITY_CLASS
                    : priority == PriorityClass::Idle     ? IDLE_PRIORITY_CLASS
                                                          : NORMAL_PRIORITY_CLASS;
  SetPriorityClass(GetCurrentProcess(), cls);
}

bool Win32CorePlatform::CreateTraceFile(const std::string& name) {
  // CREATE_ALWAYS empties an existing file.
  win::UniqueFile f(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(f);
}

void Win32CorePlatform::AppendTrace(const std::string& name, const std::string& record) {
  if (name.empty()) return;
  // With append access alone, the system puts each write at the end of the file, so no seek is
  // needed. OPEN_ALWAYS creates a file that is missing.
  win::UniqueFile f(CreateFileA(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return;  // tracing is diagnostic: a lost record must not stop the script
  DWORD written = 0;
  WriteFile(f.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}

std::string Win32CorePlatform::ResolveDataFile(const std::string& name) { return taluma::ResolveDataFile(name); }

LocaleDefaults Win32CorePlatform::Locale() {
  LocaleDefaults d;
  d.decimalSep = LocaleText(LOCALE_SDECIMAL, ".")[0];
  d.timeSep = LocaleText(LOCALE_STIME, ":")[0];
  d.dateSep = LocaleText(LOCALE_SDATE, "/")[0];
  d.shortDateFormat = LocaleText(LOCALE_SSHORTDATE, "M/d/yyyy");
  DateNames& n = d.dateNames;
  n.longDateFormat = LocaleText(LOCALE_SLONGDATE, n.longDateFormat.c_str());
  n.longTimeFormat = TimeFormatFromSystem(LocaleText(LOCALE_STIMEFORMAT, "h:mm:ss tt"));
  // Derived from the long format, which must be set by now.
  n.shortTimeFormat = ShortTimeFromLong(n.longTimeFormat);
  n.amString = LocaleText(LOCALE_S1159, "AM");
  n.pmString = LocaleText(LOCALE_S2359, "PM");
  for (LCTYPE i = 0; i < 12; ++i) {
    n.shortMonths[i] = LocaleText(LOCALE_SABBREVMONTHNAME1 + i, n.shortMonths[i].c_str());
    n.longMonths[i] = LocaleText(LOCALE_SMONTHNAME1 + i, n.longMonths[i].c_str());
  }
  // The system counts days from Monday, the scripts' names from Sunday.
  for (LCTYPE i = 0; i < 7; ++i) {
    // Monday, i = 0, goes to index 1; Sunday, i = 6, goes to (6 + 1) % 7 = 0.
    const std::size_t day = (i + 1) % 7;
    n.shortDays[day] = LocaleText(LOCALE_SABBREVDAYNAME1 + i, n.shortDays[day].c_str());
    n.longDays[day] = LocaleText(LOCALE_SDAYNAME1 + i, n.longDays[day].c_str());
  }
  return d;
}

}  // namespace taluma
