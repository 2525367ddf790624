/*
 * Changes the runtime's settings from the arguments of one statement. OptionCommand reads the key,
 * finds its row in kOptions and calls that handler, which takes its own arguments from the same
 * cursor, so the order of the NextArg calls in a handler is its argument syntax. Handlers write to
 * the shared object behind S(), except the error trap, which is kept on the statement's level.
 * Numeric options go through ReadIntOption, which leaves the old value in place on bad input.
 */
#include "language/Options.h"

#include "language/Executor.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
namespace {

Settings& S() { return CurrentSettings(); }

// An integer option value; error 14 and no change when it is not an integer in [lo, hi].
bool ReadIntOption(Statement& s, const char* fallback, int lo, int hi, int& out) {
  const int value = ReadInt(NextArgOr(fallback, s.args));
  // The sentinel is tested apart from the range, so it is refused whatever bounds a caller passes.
  if (value == kNotANumber || value < lo || value > hi) {
    SetError(kErrBadCommandArg);
    return false;
  }
  out = value;
  return true;
}

// Only the first character counts, so a longer separator is cut to one; an empty argument keeps
// the current one.
char FirstCharOr(Statement& s, char current) {
  const std::string value = NextArg(s.args);
  return value.empty() ? current : value[0];
}

// Any word but SHORT, or none at all, switches back to long names.
void FileNameOption(Statement& s) { S().shortFileNames = Upper(NextArg(s.args)) == "SHORT"; }

// Waits are computed from these: a negative or non-numeric value must never become an endless sleep.
// A round of a waiting loop sleeps at most kMaxSleepTimeMs, so the runtime answers its windows and
// events at least once a second whatever the script asked for.
void SleepTimeOption(Statement& s) { ReadIntOption(s, "50", 0, kMaxSleepTimeMs, S().sleepTime); }
void KeyDelayOption(Statement& s) { ReadIntOption(s, "10", 0, 2147483647, S().keyDelay); }

void FieldSepOption(Statement& s) { S().fieldSep = NextArgOr("|", s.args)[0]; }

// A name is placed under Software, so MyApp becomes Software\MyApp; an empty one returns to the
// default key.
void RegKeyOption(Statement& s) {
  const std::string name = NextArg(s.args);
  S().regKey = name.empty() ? S().defaultRegKey : "Software\\" + name;
}

// An unknown or missing word means normal priority and is not an error, unlike in the other
// keyword options. The class is stored and also applied at once through the platform.
void PriorityOption(Statement& s) {
  constexpr PackedWords kClasses{"HIGHREALTIMEIDLE"};
  switch (kClasses.Find(Upper(NextArg(s.args)))) {
    case kClasses["HIGH"]: S().priority = PriorityClass::High; break;
    case kClasses["REALTIME"]: S().priority = PriorityClass::Realtime; break;
    case kClasses["IDLE"]: S().priority = PriorityClass::Idle; break;
    default: S().priority = PriorityClass::Normal; break;
  }
  Ui().SetPriority(S().priority);
}

void ErrorTrapOption(Statement& s) { s.level.trapLabel = NextArg(s.args); }

void ScaleOption(Statement& s) {
  // The flag is set only after a valid value, so a refused scale does not count as given.
  if (ReadIntOption(s, "96", 0, 100000, S().dialogScale)) S().dialogScaleGiven = true;
}

void DecimalSepOption(Statement& s) { S().decimalSep = FirstCharOr(s, S().decimalSep); }
void TimeSepOption(Statement& s) { S().timeSep = FirstCharOr(s, S().timeSep); }
void DateSepOption(Statement& s) { S().dateSep = FirstCharOr(s, S().dateSep); }

void DateFormatOption(Statement& s) { S().shortDateFormat = NextArgOr(S().shortDateFormat, s.args); }

void CenturyWindowOption(Statement& s) { ReadIntOption(s, "0", 0, 99, S().centuryWindow); }

void RegBufOption(Statement& s) { ReadIntOption(s, "256", 1, 2147483647, S().regBufSize); }

void ColorDlgOption(Statement& s) {
  const std::string mode = Upper(NextArgOr("STANDARD", s.args));
  constexpr PackedWords kModes{"STANDARDAUTONOCUSTOMNORMALHEXONLYRGBONLYWEBONLY"};
  switch (kModes.Find(mode)) {
    // STANDARD, also taken when the argument is missing, resets both modes; every other word
    // changes one and leaves the other as it was.
    case kModes["STANDARD"]: S().colorDisplayMode = "NORMAL"; S().colorCustomMode = "AUTO"; break;
    case kModes["AUTO"]: S().colorCustomMode = "AUTO"; break;
    case kModes["NOCUSTOM"]: S().colorCustomMode = "NOCUSTOM"; break;
    case kModes["CUSTOM"]: S().colorCustomMode = "CUSTOM"; break;
    case kModes["NORMAL"]: S().colorDisplayMode = "NORMAL"; break;
    case kModes["HEXONLY"]: S().colorDisplayMode = "HEXONLY"; break;
    case kModes["RGBONLY"]: S().colorDisplayMode = "RGBONLY"; break;
    case kModes["WEBONLY"]: S().colorDisplayMode = "WEBONLY"; break;
    default: SetError(kErrBadCommandArg); break;
  }
}

// Shares the flag word with the FORCE codes: bit 2 is the place of DEFAU, which never sets a bit
// of its own, so the two cannot collide.
constexpr std::uint16_t kExtendedFlag = 1u << 2;

void FontDlgOption(Statement& s) {
  Settings& st = S();
  const std::string first = Upper(Trimmed(NextArgOr("NORMAL", s.args)));
  constexpr PackedWords kModes{"NORMALEXTENDEDFORCE"};
  switch (kModes.Find(first)) {
    case kModes["NORMAL"]: st.fontDlgFlags = static_cast<std::uint16_t>(st.fontDlgFlags & ~kExtendedFlag); return;
    case kModes["EXTENDED"]: st.fontDlgFlags = static_cast<std::uint16_t>(st.fontDlgFlags | kExtendedFlag); return;
    case kModes["FORCE"]: break;
    default: SetError(kErrBadCommandArg); return;
  }
  const std::string code = Upper(NextArgOr("ERROR", s.args).substr(0, 5));
  const std::size_t pos =
      FindKeyword("ANSIOTRUETDEFAUFIXEDFORCENOFACNOOEMNOSIMNOSIZNOSTYNOVECSHOWHWYSIWLIMITSCALA", code);
  // The position is 1-based and every code is five letters long, so a real match lies a multiple
  // of five from the start. FIXED is at 16: 15 / 5 gives flag 3, bit value 8. A hit at 5 would
  // straddle two codes and is refused.
  if (pos == 0 || (pos - 1) % 5 != 0) {
    SetError(kErrBadCommandArg);
    return;
  }
  const std::size_t flag = (pos - 1) / 5;
  if (flag == 2) {  // DEFAU: back to defaults, the extended dialog kept
    st.fontDlgFlags = static_cast<std::uint16_t>(st.fontDlgFlags & kExtendedFlag);
    return;
  }
  const std::string onOff = NextArgOr("0", s.args);
  if (flag == 13) {  // LIMIT: the smallest and largest size must be numbers
    const int lo = ReadInt(NextArg(s.args));
    const int hi = ReadInt(NextArg(s.args));
    // Both sizes are checked before either is stored, so one bad number changes neither the limits
    // nor the flag. They are required even when the flag is being turned off.
    if (lo == kNotANumber || hi == kNotANumber) {
      SetError(kErrBadCommandArg);
      return;
    }
    st.fontMinSize = lo;
    st.fontMaxSize = hi;
  }
  const auto bit = static_cast<std::uint16_t>(1u << flag);
  if (onOff[0] == '0') st.fontDlgFlags = static_cast<std::uint16_t>(st.fontDlgFlags & ~bit);
  else st.fontDlgFlags = static_cast<std::uint16_t>(st.fontDlgFlags | bit);
}

void LanguageOption(Statement& s) { ReadIntOption(s, "0", -2147483647, 2147483647, S().language); }

void MsgEventOption(Statement& s) {
  int message = ReadInt(NextArg(s.args));
  if (message == kNotANumber) message = 0;
  const std::string event = NextArg(s.args);
  if (message <= 0 || event.empty()) {
    SetError(kErrBadCommandArg);
    return;
  }
  for (MessageHook& hook : S().msgHooks) {
    // Message 0 marks a free slot, which is why numbers of zero or below were refused above. The
    // first free slot is taken; with none left the capacity error is set.
    if (hook.message != 0) continue;
    hook.message = message;
    hook.event = Upper(event);
    hook.handled = !NextArg(s.args).empty();
    return;
  }
  SetError(kErrCapacity);
}

void ShutdownOption(Statement& s) { S().shutdownLabel = NextArgOr("CLOSE", s.args); }

void TipTimeOption(Statement& s) {
  int seconds = 0;
  // The upper bound keeps the product within an int: 2147483 * 1000 is 2147483000, just under
  // 2147483647.
  if (ReadIntOption(s, "3", 0, 2147483, seconds)) S().tipTimeMs = seconds * 1000;
}

// Neighbouring words may share letters in the packed string: TIPTIME begins with the last T of
// DATEFORMAT. A new option needs both its spelling here and a row below.
constexpr auto kOptions = MakeKeywordTable<CommandHandler>(
    "FILENAMESLEEPTIMEFIELDSEPREGKEYPRIORITYSKDELAYERRORTRAPSCALEDECIMALSEPCENTURYWINDOWREGBUFCOLORDLG"
    "FONTDLGLANGUAGEMSGEVENTSHUTDOWNTIMESEPDATESEPDATEFORMATIPTIME",
    {
    {"FILENAME", FileNameOption},
    {"SLEEPTIME", SleepTimeOption},
    {"FIELDSEP", FieldSepOption},
    {"REGKEY", RegKeyOption},
    {"PRIORITY", PriorityOption},
    {"SKDELAY", KeyDelayOption},
    {"ERRORTRAP", ErrorTrapOption},
    {"SCALE", ScaleOption},
    {"DECIMALSEP", DecimalSepOption},
    {"CENTURYWINDOW", CenturyWindowOption},
    {"REGBUF", RegBufOption},
    {"COLORDLG", ColorDlgOption},
    {"FONTDLG", FontDlgOption},
    {"LANGUAGE", LanguageOption},
    {"MSGEVENT", MsgEventOption},
    {"SHUTDOWN", ShutdownOption},
    {"TIMESEP", TimeSepOption},
    {"DATESEP", DateSepOption},
    {"DATEFORMAT", DateFormatOption},
    {"TIPTIME", TipTimeOption},
    });
static_assert(kOptions.Consistent() && kOptions.SpelledByRows());

}  // namespace

std::string_view OptionKeywords() { return kOptions.Packed(); }
std::span<const OptionEntry> OptionTable() { return kOptions.Rows(); }

void OptionCommand(Statement& s) {
  const std::string key = Upper(RequiredArg(s.args));
  // A failed read of the key ends the command here, before the lookup could report a different
  // error.
  if (HasError()) return;
  if (const OptionEntry* option = kOptions.Find(key)) option->handler(s);
  else SetError(kErrBadCommandArg);
}

}  // namespace taluma
