#pragma once
// The command handlers and the four keyword tables that select them. Windows-free.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "ArgCursor.h"

namespace taluma {

struct RunLevel;

// What a handler gets: the cursor on the blank after the command word, the upper-cased word, its run
// level and the level's line counter (only control flow moves it).
struct Statement {
  ArgCursor& args;
  const std::string& word;
  RunLevel& level;
  std::size_t& counter;
};

using CommandHandler = void (*)(Statement&);

struct CommandEntry {
  std::string_view word;  // the keyword as it stands in its packed string
  std::size_t position;   // 1-based position of its first occurrence there
  CommandHandler handler;
};

// The packed keyword string for a command word's first character, and that string's table.
struct CommandTable {
  std::string_view packed;
  std::span<const CommandEntry> entries;
};
const std::array<CommandTable, 4>& CommandTables();
const CommandTable& TableFor(char firstUpper);

// The handler of an upper-cased command word, by first occurrence; nullptr when it is no built-in.
CommandHandler FindCommand(std::string_view word);

// Control flow (the executor's own family).
void IfCommand(Statement&);
void ElseCommand(Statement&);
void ElsifCommand(Statement&);
void EndCommand(Statement&);
void GotoCommand(Statement&);
void GosubCommand(Statement&);
void ExitCommand(Statement&);
void RepeatCommand(Statement&);
void UntilCommand(Statement&);
void WhileCommand(Statement&);
void WendCommand(Statement&);
void StopCommand(Statement&);
void RemCommand(Statement&);

// Variables.
void Assignment(Statement&);
void ParseCommand(Statement&);
void ShiftCommand(Statement&);

// Errors and options.
void ErrorCommand(Statement&);
void OptionCommand(Statement&);

// Small commands.
void BeepCommand(Statement&);
void InfoCommand(Statement&);
void WarnCommand(Statement&);
void TitleCommand(Statement&);
void PlayCommand(Statement&);
void RandomCommand(Statement&);
void TraceCommand(Statement&);

// Families that come later: recognised now, error 1 until they exist.
void NotYetBuilt(Statement&);
// HOTKEY and DDE: error 22 with no dialog open.
void NeedsDialog(Statement&);

}  // namespace taluma
