/*
 * Gives the script its user interface through direct Win32 calls, with handles opened and released
 * inside each method. The only state kept between calls is the time of the last message pump,
 * which PumpMessagesIfDue uses to limit how often it runs PumpMessages. Failures come back as
 * false or are passed over, and locale values that the system does not supply fall back to
 * defaults.
 */
#include "win32/Win32Ui.h"

#include <windows.h>
#include <mmsystem.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>

#include "language/DateTime.h"
#include "winbase/Handle.h"
#include "win32/Win32Dialogs.h"

namespace taluma {
namespace {

// The count includes the terminator, so "." gives n = 2 and a string of one character. A failed
// call (0) and an empty value (1) both give the fallback.
std::string LocaleText(LCTYPE type, const char* fallback) {
  char buffer[80];
  const int n = GetLocaleInfoA(GetThreadLocale(), type, buffer, sizeof buffer);
  return n > 1 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string(fallback);
}

// Called once per enumerated font, with the result vector passed through param; returning 0 would
// end the enumeration early.
int CALLBACK CollectFont(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM param) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(param);
  if (lf->lfFaceName[0] != '@') names->push_back(lf->lfFaceName);  // vertical variants are not screen fonts
  return 1;
}

}  // namespace

void Win32Ui::PumpMessages() {
  MSG msg;
  // The null window takes in all windows of this thread, and the loop ends only when the queue is
  // empty.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A message used up as dialog input must not be dispatched a second time.
    if (TranslateDialogMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Under Wine every PeekMessage is a round trip to the server; the tick count is read from shared
// memory, and only every few statements (StatementsPerPumpCheck). A few milliseconds keep timers
// (99 ms) and repainting on time.
void Win32Ui::PumpMessagesIfDue(bool touched) {
  constexpr unsigned long long kPumpIntervalMs = 5;
  const unsigned long long now = GetTickCount64();
  // With a last pump at 1000, a call at 1003 returns and one at 1005 pumps; touched skips the
  // wait.
  if (!touched && now - lastPump_ < kPumpIntervalMs) return;
  // Stored before pumping, so a nested call from a message handler sees the new time.
  lastPump_ = now;
  PumpMessages();
}

void Win32Ui::ShowMessage(const std::string& text, const std::string& title, MessageKind kind) {
  const UINT icon = kind == MessageKind::Info      ? MB_ICONINFORMATION
                    : kind == MessageKind::Warning ? MB_ICONWARNING
                                                   : MB_ICONERROR;
  // Owned by the active window of this thread (a dialog of the script when one is up).
  MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_OK | icon);
}

void Win32Ui::Beep(int type) { MessageBeep(static_cast<UINT>(type)); }

void Win32Ui::PlaySoundFile(const std::string& file, bool wait) {
  // With SND_NODEFAULT a missing file stays silent instead of playing the system's default sound.
  PlaySoundA(file.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | (wait ? SND_SYNC : SND_ASYNC));
}

// Applies to the whole process; a value not listed here selects normal priority.
void Win32Ui::SetPriority(PriorityClass priority) {
  const DWORD cls = priority == PriorityClass::High       ? HIGH_PRIORITY_CLASS
                    : priority == PriorityClass::Realtime ? REALTIME_PRIORITY_CLASS
                    : priority == PriorityClass::Idle     ? IDLE_PRIORITY_CLASS
                                                          : NORMAL_PRIORITY_CLASS;
  SetPriorityClass(GetCurrentProcess(), cls);
}

// Empties an existing file, and the result tells whether the name can be written. AppendTrace
// later opens the file again by name.
bool Win32Ui::CreateTraceFile(const std::string& name) {
  win::UniqueFile f(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(f);
}

void Win32Ui::AppendTrace(const std::string& name, const std::string& record) {
  if (name.empty()) return;
  // Append access puts each record at the current end of the file, and sharing for reading lets
  // another program follow the trace meanwhile.
  win::UniqueFile f(CreateFileA(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return;  // tracing is diagnostic: a lost record must not stop the script
  DWORD written = 0;
  WriteFile(f.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}

LocaleDefaults Win32Ui::Locale() {
  LocaleDefaults d;
  // Only the first character of each separator is kept, so ". " becomes '.'.
  d.decimalSep = LocaleText(LOCALE_SDECIMAL, ".")[0];
  d.timeSep = LocaleText(LOCALE_STIME, ":")[0];
  d.dateSep = LocaleText(LOCALE_SDATE, "/")[0];
  d.shortDateFormat = LocaleText(LOCALE_SSHORTDATE, "M/d/yyyy");
  DateNames& n = d.dateNames;
  n.longDateFormat = LocaleText(LOCALE_SLONGDATE, n.longDateFormat.c_str());
  n.longTimeFormat = TimeFormatFromSystem(LocaleText(LOCALE_STIMEFORMAT, "h:mm:ss tt"));
  // Derived from the long format, which must therefore be set first.
  n.shortTimeFormat = ShortTimeFromLong(n.longTimeFormat);
  n.amString = LocaleText(LOCALE_S1159, "AM");
  n.pmString = LocaleText(LOCALE_S2359, "PM");
  for (LCTYPE i = 0; i < 12; ++i) {
    n.shortMonths[i] = LocaleText(LOCALE_SABBREVMONTHNAME1 + i, n.shortMonths[i].c_str());
    n.longMonths[i] = LocaleText(LOCALE_SMONTHNAME1 + i, n.longMonths[i].c_str());
  }
  // The system counts days from Monday, the scripts' names from Sunday.
  for (LCTYPE i = 0; i < 7; ++i) {
    // i = 0 (Monday) goes to slot 1 and i = 6 (Sunday) to slot 0.
    const std::size_t day = (i + 1) % 7;
    n.shortDays[day] = LocaleText(LOCALE_SABBREVDAYNAME1 + i, n.shortDays[day].c_str());
    n.longDays[day] = LocaleText(LOCALE_SDAYNAME1 + i, n.longDays[day].c_str());
  }
  return d;
}

std::vector<std::string> Win32Ui::ScreenFonts() {
  std::vector<std::string> names;
  HDC dc = GetDC(nullptr);
  LOGFONTA lf{};
  // With this character set and no face name, families are listed once for each character set they
  // support, so names repeat.
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &lf, CollectFont, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, dc);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) < 0;
  });
  // std::unique removes only neighbours, which is why the names are sorted first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool Win32Ui::ClipboardText(std::string& out) {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return false;
  win::ClipboardOpen lock(nullptr);
  if (!lock.Opened()) return false;
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) return false;
  out = text;
  // The handle belongs to the clipboard: it is unlocked after the copy but never freed here.
  GlobalUnlock(data);
  return true;
}

bool Win32Ui::SetClipboardText(const std::string& text) {
  win::ClipboardOpen lock(nullptr);
  if (!lock.Opened() || !EmptyClipboard()) return false;
  // The clipboard requires movable memory, and the extra byte holds the terminator. Once
  // SetClipboardData succeeds the system owns the block.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!mem) return false;
  char* p = static_cast<char*>(GlobalLock(mem));
  std::copy(text.begin(), text.end(), p);
  p[text.size()] = '\0';
  GlobalUnlock(mem);
  if (!SetClipboardData(CF_TEXT, mem)) {
    GlobalFree(mem);  // still ours when the clipboard did not take it
    return false;
  }
  return true;
}

// Starts from the full primary screen and cuts off the taskbar's edge. On 1920 × 1080 with a
// bottom taskbar starting at 1040, the result is 0, 0, 1920, 1040. An auto-hidden taskbar takes
// nothing away.
Rect Win32Ui::WorkArea() {
  Rect r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  APPBARDATA bar{};
  bar.cbSize = sizeof bar;
  if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) return r;
  const auto state = static_cast<UINT>(SHAppBarMessage(ABM_GETSTATE, &bar));
  if (state & ABS_AUTOHIDE) return r;
  switch (bar.uEdge) {
    case ABE_LEFT: r.left = bar.rc.right; break;
    case ABE_TOP: r.top = bar.rc.bottom; break;
    case ABE_RIGHT: r.right = bar.rc.left; break;
    case ABE_BOTTOM: r.bottom = bar.rc.top; break;
    default: break;
  }
  return r;
}

bool Win32Ui::PrintLines(const std::vector<std::string>& lines, const std::string& font, int size) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = GetActiveWindow();
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
  // Cancelling the dialog also ends here and returns false.
  if (!PrintDlgA(&pd) || !pd.hDC) return false;
  HDC dc = pd.hDC;
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  // size is in points, and the negative sign asks for character height rather than cell height: 12
  // points at 600 dpi give -100.
  const int height = -MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
  HFONT f = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, font.c_str());
  HGDIOBJ old = SelectObject(dc, f);
  DOCINFOA doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = "Taluma";
  bool ok = StartDocA(dc, &doc) > 0 && StartPage(dc) > 0;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
  const int pageHeight = GetDeviceCaps(dc, VERTRES);
  int y = 0;
  for (std::size_t i = 0; ok && i < lines.size(); ++i) {
    // The page changes before a line that would not fit: with a height of 1000 and lines of 120,
    // eight fit, since 960 + 120 exceeds 1000.
    if (y + lineHeight > pageHeight) {
      ok = EndPage(dc) > 0 && StartPage(dc) > 0;
      y = 0;
    }
    TextOutA(dc, 0, y, lines[i].c_str(), static_cast<int>(lines[i].size()));
    y += lineHeight;
  }
  if (ok) ok = EndPage(dc) > 0 && EndDoc(dc) > 0;
  else AbortDoc(dc);
  // The font must be out of the DC before it is deleted. The DC came from the dialog through
  // PD_RETURNDC and is ours to delete.
  SelectObject(dc, old);
  DeleteObject(f);
  DeleteDC(dc);
  return ok;
}

}  // namespace taluma
