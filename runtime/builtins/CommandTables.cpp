// Which handler each command word selects: four packed strings, chosen by the word's first letter.
#include "builtins/Commands.h"

#include "language/Events.h"
#include "builtins/ListCommand.h"
#include "dialogs/DialogCommand.h"
#include "language/Values.h"

namespace taluma {
namespace {

constexpr auto kUpToE = MakeKeywordTable<CommandHandler>(
    "BEEPDIALOGELSENDEXITDIRECTORYCLIPBOARDDELSIFEXITWINBINFILEXTERNALERROR",
    {
    {"BEEP", 1, BeepCommand},
    {"DIALOG", 5, dialogs::DialogCommand},  // dialog family
    {"ELSE", 11, ElseCommand},
    {"END", 14, EndCommand},
    {"EXIT", 17, ExitCommand},
    {"DIRECTORY", 21, DirectoryCommand},
    {"CLIPBOARD", 30, ClipboardCommand},
    {"DDE", 38, DdeCommand},
    {"ELSIF", 40, ElsifCommand},
    {"EXITWIN", 45, ExitWinCommand},
    {"BINFILE", 52, BinfileCommand},
    {"EXTERNAL", 58, ExternalCommand},
    {"ERROR", 66, ErrorCommand},
    });
static_assert(kUpToE.Consistent());

constexpr auto kFToM = MakeKeywordTable<CommandHandler>(
    "GOSUBGOTOIFINFOINIFILELISTLINKFONTFREELIBLOADLIBHOTKEYKILLTASKHTMLHELPICOTOBMP",
    {
    {"GOSUB", 1, GosubCommand},
    {"GOTO", 6, GotoCommand},
    {"IF", 10, IfCommand},
    {"INFO", 12, InfoCommand},
    {"INIFILE", 16, IniFileCommand},
    {"FILE", 19, FileCommand},
    {"LIST", 23, ListCommand},
    {"LINK", 27, LinkCommand},      // other system commands
    {"FONT", 31, FontCommand},
    {"FREELIB", 35, FreeLibCommand},
    {"LOADLIB", 42, LoadLibCommand},
    {"HOTKEY", 49, HotKeyCommand},
    {"KILLTASK", 55, KillTaskCommand},
    {"HTMLHELP", 63, HtmlHelpCommand},
    {"ICOTOBMP", 71, IcoToBmpCommand},
    });
static_assert(kFToM.Consistent());

constexpr auto kNToR = MakeKeywordTable<CommandHandler>(
    "REGISTRYREMREPEATRUNRUNHRUNMRUNZPLAYOPTIONPARSERANDOM",
    {
    {"REGISTRY", 1, RegistryCommand},
    {"REM", 9, RemCommand},
    {"REPEAT", 12, RepeatCommand},
    {"RUN", 18, RunCommand},
    {"RUNH", 21, RunHiddenCommand},
    {"RUNM", 25, RunMaximizedCommand},
    {"RUNZ", 29, RunMinimizedCommand},
    {"PLAY", 33, PlayCommand},
    {"OPTION", 37, OptionCommand},
    {"PARSE", 43, ParseCommand},
    {"RANDOM", 48, RandomCommand},
    });
static_assert(kNToR.Consistent());

constexpr auto kAboveR = MakeKeywordTable<CommandHandler>(
    "SHIFTITLEUNTILWAITWINDOWARNSHELLSTOPWINHELPWHILEWENDTIMERTASKBARTRACE",
    {
    {"SHIFT", 1, ShiftCommand},
    {"TITLE", 5, TitleCommand},
    {"UNTIL", 10, UntilCommand},
    {"WAIT", 15, WaitCommand},
    {"WINDOW", 19, WindowCommand},
    {"WARN", 24, WarnCommand},
    {"SHELL", 28, ShellCommand},
    {"STOP", 33, StopCommand},
    {"WINHELP", 37, WinHelpCommand},
    {"WHILE", 44, WhileCommand},
    {"WEND", 49, WendCommand},
    {"TIMER", 53, TimerCommand},
    {"TASKBAR", 58, TaskbarCommand},
    {"TRACE", 65, TraceCommand},
    });
static_assert(kAboveR.Consistent());

const std::array<CommandTable, 4> kTables = {{
    {kUpToE.Packed(), kUpToE.Rows()},
    {kFToM.Packed(), kFToM.Rows()},
    {kNToR.Packed(), kNToR.Rows()},
    {kAboveR.Packed(), kAboveR.Rows()},
}};

}  // namespace

const std::array<CommandTable, 4>& CommandTables() { return kTables; }

const CommandTable& TableFor(char firstUpper) {
  const auto c = static_cast<unsigned char>(firstUpper);
  if (c <= 'E') return kTables[0];
  if (c <= 'M') return kTables[1];
  if (c <= 'R') return kTables[2];
  return kTables[3];
}

namespace {

CommandHandler SearchCommand(std::string_view word) {
  const CommandTable& table = TableFor(word[0]);
  const std::size_t pos = FindKeyword(table.packed, word);
  if (pos == 0) return nullptr;
  for (const CommandRow& row : table.rows)
    if (row.position == pos) return row.handler;
  return nullptr;
}

}  // namespace

CommandHandler FindCommand(std::string_view word) {
  if (word.empty()) return nullptr;
  if (CommandHandler builtin = SearchCommand(word)) return builtin;
  // Registered while the script runs, so never memoised.
  return FindExternalCommand(word);
}

CommandHandler FindTableCommand(std::string_view word) { return word.empty() ? nullptr : SearchCommand(word); }

}  // namespace taluma
