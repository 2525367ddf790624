#pragma once
// Interpreter settings that start-up, OPTION and the command families share. Windows-free.

#include <array>
#include <cstdint>
#include <string>

namespace taluma {

struct MessageHook {
  int message = 0;     // window message number; 0 = free slot
  std::string event;   // event posted when the message arrives
  bool handled = false;
};

enum class PriorityClass { Normal, High, Realtime, Idle };

// The longest round of a waiting loop OPTION SLEEPTIME may set (larger values are error 14).
inline constexpr int kMaxSleepTimeMs = 1000;

inline constexpr const char* kRegKeyBase = "Software\\Norvane\\TLM\\5.0\\UserScripts\\";

// The rest of what date and time texts need from the locale; English until start-up reads them.
struct DateNames {
  std::string longDateFormat = "dddd, mmmm d, yyyy";
  std::string longTimeFormat = "h:nn:ss ampm";
  std::string shortTimeFormat = "h:nn ampm";
  std::string amString = "AM";
  std::string pmString = "PM";
  std::array<std::string, 12> shortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> longMonths = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  std::array<std::string, 7> shortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};  // Sunday first
  std::array<std::string, 7> longDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
};

struct Settings {
  std::string appTitle = "Taluma";  // window captions and message-box titles; TITLE changes it
  int language = 0;                 // primary language of the messages; 12 selects French

  std::string iniFile = "TL16.INI";  // default INI file, resolved at start-up
  bool iniDefaultInUse = true;
  std::string iniSection;      // "Program\" + program name up to its first '.'
  std::string regKey;          // the script's own registry key
  std::string defaultRegKey;   // what OPTION REGKEY with no name restores

  bool shortFileNames = false;  // OPTION FILENAME
  int regBufSize = 256;         // OPTION REGBUF
  int sleepTime = 50;           // ms per round of every waiting loop, 0..kMaxSleepTimeMs
  int keyDelay = 10;            // ms between keys sent to windows (OPTION SKDELAY)
  char fieldSep = '|';
  std::string shutdownLabel = "CLOSE";
  std::string colorCustomMode = "AUTO";     // AUTO, NOCUSTOM or CUSTOM
  std::string colorDisplayMode = "NORMAL";  // NORMAL, HEXONLY, RGBONLY or WEBONLY
  int dialogScale = 0;                      // pixels per inch dialogs are written for; 0 = not set
  bool dialogScaleGiven = false;            // OPTION SCALE was given: until then dialogs scale with their font
  std::uint16_t fontDlgFlags = 0;           // bit k = flag k of OPTION FONTDLG
  int fontMinSize = 0, fontMaxSize = 0;     // FONTDLG FORCE LIMIT
  std::array<MessageHook, 4> msgHooks{};
  PriorityClass priority = PriorityClass::Normal;
  int centuryWindow = 0;
  int tipTimeMs = 3000;

  // Read from the thread locale at start-up.
  char decimalSep = '.';
  char timeSep = ':';
  char dateSep = '/';
  std::string shortDateFormat = "M/d/yyyy";
  DateNames dateNames;
};

// The running script's settings (part of the runtime state).
Settings& CurrentSettings();

}  // namespace taluma
