// Which handler each command word selects. The positions are first occurrences in the packed strings;
// a unit test checks every row against its string.
#include "Commands.h"

#include "Events.h"
#include "ListCommand.h"
#include "LookupMemo.h"
#include "Values.h"

namespace taluma {
namespace {

// Neighbouring words share letters in the packed string, so positions can be closer than the word
// lengths: END starts at 14 on the last letter of ELSE. Adding or removing a word shifts the
// positions of those after it.
constexpr CommandEntry kUpToE[] = {
    {"BEEP", 1, BeepCommand},
    {"DIALOG", 5, NotYetBuilt},      // dialog family
    {"ELSE", 11, ElseCommand},
    {"END", 14, EndCommand},
    {"EXIT", 17, ExitCommand},
    {"DIRECTORY", 21, NotYetBuilt},  // file family
    {"CLIPBOARD", 30, NotYetBuilt},  // other system commands
    {"DDE", 38, NeedsDialog},
    {"ELSIF", 40, ElsifCommand},
    {"EXITWIN", 45, NotYetBuilt},    // process family
    {"BINFILE", 52, NotYetBuilt},    // file family
    {"EXTERNAL", 58, NotYetBuilt},   // extension libraries
    {"ERROR", 66, ErrorCommand},
};

// FILE has no letters of its own; its first occurrence is inside INIFILE, which starts at 16.
constexpr CommandEntry kFToM[] = {
    {"GOSUB", 1, GosubCommand},
    {"GOTO", 6, GotoCommand},
    {"IF", 10, IfCommand},
    {"INFO", 12, InfoCommand},
    {"INIFILE", 16, NotYetBuilt},   // registry and INI family
    {"FILE", 19, NotYetBuilt},      // file family
    {"LIST", 23, ListCommand},
    {"LINK", 27, NotYetBuilt},      // other system commands
    {"FONT", 31, NotYetBuilt},
    {"FREELIB", 35, NotYetBuilt},
    {"LOADLIB", 42, NotYetBuilt},
    {"HOTKEY", 49, NeedsDialog},
    {"KILLTASK", 55, NotYetBuilt},  // process family
    {"HTMLHELP", 63, NotYetBuilt},
    {"ICOTOBMP", 71, NotYetBuilt},
};

// RUN needs its own letters ahead of RUNH. Without them its first occurrence would be RUNH's
// position, and the two words could not be told apart.
constexpr CommandEntry kNToR[] = {
    {"REGISTRY", 1, NotYetBuilt},  // registry and INI family
    {"REM", 9, RemCommand},
    {"REPEAT", 12, RepeatCommand},
    {"RUN", 18, NotYetBuilt},      // process family
    {"RUNH", 21, NotYetBuilt},
    {"RUNM", 25, NotYetBuilt},
    {"RUNZ", 29, NotYetBuilt},
    {"PLAY", 33, PlayCommand},
    {"OPTION", 37, OptionCommand},
    {"PARSE", 43, ParseCommand},
    {"RANDOM", 48, RandomCommand},
};

constexpr CommandEntry kAboveR[] = {
    {"SHIFT", 1, ShiftCommand},
    {"TITLE", 5, TitleCommand},
    {"UNTIL", 10, UntilCommand},
    {"WAIT", 15, WaitCommand},
    {"WINDOW", 19, NotYetBuilt},   // process and window family
    {"WARN", 24, WarnCommand},
    {"SHELL", 28, NotYetBuilt},
    {"STOP", 33, StopCommand},
    {"WINHELP", 37, NotYetBuilt},
    {"WHILE", 44, WhileCommand},
    {"WEND", 49, WendCommand},
    {"TIMER", 53, TimerCommand},
    {"TASKBAR", 58, NotYetBuilt},
    {"TRACE", 65, TraceCommand},
};

// The order is fixed by TableFor, which picks the tables by index.
const std::array<CommandTable, 4> kTables = {{
    {"BEEPDIALOGELSENDEXITDIRECTORYCLIPBOARDDELSIFEXITWINBINFILEXTERNALERROR", kUpToE},
    {"GOSUBGOTOIFINFOINIFILELISTLINKFONTFREELIBLOADLIBHOTKEYKILLTASKHTMLHELPICOTOBMP", kFToM},
    {"REGISTRYREMREPEATRUNRUNHRUNMRUNZPLAYOPTIONPARSERANDOM", kNToR},
    {"SHIFTITLEUNTILWAITWINDOWARNSHELLSTOPWINHELPWHILEWENDTIMERTASKBARTRACE", kAboveR},
}};

}  // namespace

const std::array<CommandTable, 4>& CommandTables() { return kTables; }

const CommandTable& TableFor(char firstUpper) {
  // As an unsigned value, a byte from 0x80 up falls into the last table; a negative char would
  // land in the first.
  const auto c = static_cast<unsigned char>(firstUpper);
  if (c <= 'E') return kTables[0];
  if (c <= 'M') return kTables[1];
  if (c <= 'R') return kTables[2];
  return kTables[3];
}

namespace {

// The word must not be empty, since its first character picks the table; FindCommand sees to that.
// Rows are matched by position alone, so a wrong number in a table selects the wrong handler or
// none. A position inside a word, such as 20 for ILE, belongs to no row and gives nullptr.
CommandHandler SearchCommand(std::string_view word) {
  const CommandTable& table = TableFor(word[0]);
  const std::size_t pos = FindKeyword(table.packed, word);
  if (pos == 0) return nullptr;
  for (const CommandEntry& e : table.entries)
    if (e.position == pos) return e.handler;
  return nullptr;
}

}  // namespace

CommandHandler FindCommand(std::string_view word) {
  if (word.empty()) return nullptr;
  // It lives across calls. The tables never change at run time, so an answer once found for a word
  // stays right.
  static LookupMemo<CommandHandler> memo;
  return memo.Find(word, SearchCommand);
}

}  // namespace taluma
