// Which handler each command word selects: four packed strings, chosen by the word's first letter.
#include "builtins/Commands.h"

#include "language/Events.h"
#include "builtins/ListCommand.h"
#include "dialogs/DialogCommand.h"
#include "language/LookupMemo.h"
#include "language/Values.h"

namespace taluma {
namespace {

// Neighbouring words share letters where they can: counting from 1, ELSE takes letters 11 to 14
// and END 14 to 16, and DDE runs from the last letter of CLIPBOARD into the first of ELSIF.
// Changing one word can therefore break its neighbours.
constexpr auto kUpToE = MakeKeywordTable<CommandHandler>(
    "BEEPDIALOGELSENDEXITDIRECTORYCLIPBOARDDELSIFEXITWINBINFILEXTERNALERROR",
    {
    {"BEEP", BeepCommand},
    {"DIALOG", dialogs::DialogCommand},  // dialog family
    {"ELSE", ElseCommand},
    {"END", EndCommand},
    {"EXIT", ExitCommand},
    {"DIRECTORY", DirectoryCommand},
    {"CLIPBOARD", ClipboardCommand},
    {"DDE", DdeCommand},
    {"ELSIF", ElsifCommand},
    {"EXITWIN", ExitWinCommand},
    {"BINFILE", BinfileCommand},
    {"EXTERNAL", ExternalCommand},
    {"ERROR", ErrorCommand},
    });
// A table that fails either check stops the build.
static_assert(kUpToE.Consistent() && kUpToE.SpelledByRows());

// FILE has no letters of its own here: it is the tail of INIFILE.
constexpr auto kFToM = MakeKeywordTable<CommandHandler>(
    "GOSUBGOTOIFINFOINIFILELISTLINKFONTFREELIBLOADLIBHOTKEYKILLTASKHTMLHELPICOTOBMP",
    {
    {"GOSUB", GosubCommand},
    {"GOTO", GotoCommand},
    {"IF", IfCommand},
    {"INFO", InfoCommand},
    {"INIFILE", IniFileCommand},
    {"FILE", FileCommand},
    {"LIST", ListCommand},
    {"LINK", LinkCommand},  // other system commands
    {"FONT", FontCommand},
    {"FREELIB", FreeLibCommand},
    {"LOADLIB", LoadLibCommand},
    {"HOTKEY", HotKeyCommand},
    {"KILLTASK", KillTaskCommand},
    {"HTMLHELP", HtmlHelpCommand},
    {"ICOTOBMP", IcoToBmpCommand},
    });
static_assert(kFToM.Consistent() && kFToM.SpelledByRows());

// RUN is spelled out once before RUNH, RUNM and RUNZ, which gives it a place apart from theirs.
// EXIT and EXITWIN are kept apart in the same way in the first table.
constexpr auto kNToR = MakeKeywordTable<CommandHandler>(
    "REGISTRYREMREPEATRUNRUNHRUNMRUNZPLAYOPTIONPARSERANDOM",
    {
    {"REGISTRY", RegistryCommand},
    {"REM", RemCommand},
    {"REPEAT", RepeatCommand},
    {"RUN", RunCommand},
    {"RUNH", RunHiddenCommand},
    {"RUNM", RunMaximizedCommand},
    {"RUNZ", RunMinimizedCommand},
    {"PLAY", PlayCommand},
    {"OPTION", OptionCommand},
    {"PARSE", ParseCommand},
    {"RANDOM", RandomCommand},
    });
static_assert(kNToR.Consistent() && kNToR.SpelledByRows());

constexpr auto kAboveR = MakeKeywordTable<CommandHandler>(
    "SHIFTITLEUNTILWAITWINDOWARNSHELLSTOPWINHELPWHILEWENDTIMERTASKBARTRACE",
    {
    {"SHIFT", ShiftCommand},
    {"TITLE", TitleCommand},
    {"UNTIL", UntilCommand},
    {"WAIT", WaitCommand},
    {"WINDOW", WindowCommand},
    {"WARN", WarnCommand},
    {"SHELL", ShellCommand},
    {"STOP", StopCommand},
    {"WINHELP", WinHelpCommand},
    {"WHILE", WhileCommand},
    {"WEND", WendCommand},
    {"TIMER", TimerCommand},
    {"TASKBAR", TaskbarCommand},
    {"TRACE", TraceCommand},
    });
static_assert(kAboveR.Consistent() && kAboveR.SpelledByRows());

// The order matters, because TableFor picks a table by its index.
const std::array<CommandTable, 4> kTables = {{
    {kUpToE.Packed(), kUpToE.Rows()},
    {kFToM.Packed(), kFToM.Rows()},
    {kNToR.Packed(), kNToR.Rows()},
    {kAboveR.Packed(), kAboveR.Rows()},
}};

}  // namespace

const std::array<CommandTable, 4>& CommandTables() { return kTables; }

// Expects an upper-case letter: G selects the second table, but any lower-case letter lies above R
// and would land in the last. Characters below A go to the first table.
const CommandTable& TableFor(char firstUpper) {
  // Made unsigned so that bytes above 127 compare as large values and not as negative ones.
  const auto c = static_cast<unsigned char>(firstUpper);
  if (c <= 'E') return kTables[0];
  if (c <= 'M') return kTables[1];
  if (c <= 'R') return kTables[2];
  return kTables[3];
}

namespace {

// The word must not be empty, as its first letter is read at once; both callers test for that.
CommandHandler SearchCommand(std::string_view word) {
  const CommandTable& table = TableFor(word[0]);
  const std::size_t pos = FindKeyword(table.packed, word);
  if (pos == 0) return nullptr;
  // Being found in the packed string is not enough: a row must hold the same position, or the word
  // is no command.
  for (const CommandRow& row : table.rows)
    if (row.position == pos) return row.handler;
  return nullptr;
}

}  // namespace

CommandHandler FindCommand(std::string_view word) {
  if (word.empty()) return nullptr;
  static LookupMemo<CommandHandler> memo;
  // Built-in words are tried first, so an external command cannot replace one of the same name.
  if (CommandHandler builtin = memo.Find(word, SearchCommand)) return builtin;
  // Registered while the script runs, so never memoised.
  return FindExternalCommand(word);
}

// Looks only in the four tables, with neither the memo nor the external commands.
CommandHandler FindTableCommand(std::string_view word) { return word.empty() ? nullptr : SearchCommand(word); }

}  // namespace taluma
