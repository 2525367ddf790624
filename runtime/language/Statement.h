#pragma once
// What a command handler is, and the commands the language itself owns (control flow, variables,
// errors and options). The built-in families above this layer put them in the command table beside
// their own. Windows-free.

#include <cstddef>
#include <string>
#include <string_view>

#include "language/ArgCursor.h"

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

}  // namespace taluma
