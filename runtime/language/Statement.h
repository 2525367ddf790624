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

// The built-in commands and functions live above the language; they install themselves here before
// a script runs (see builtins/Builtins.h). Until then no word is a command and no name a function.
struct BuiltinHooks {
  // The handler of an upper-cased command word; nullptr when it is no built-in.
  CommandHandler (*findCommand)(std::string_view upperWord) = nullptr;
  // Evaluates the call whose '@' is at `at`, splices its result into the line and returns the index
  // just past it.
  std::size_t (*evaluateCall)(ArgCursor& c, std::size_t at) = nullptr;
  // Only the fixed command tables, without extensions registered while a script runs: an answer
  // from here may be remembered for the rest of the run. Optional.
  CommandHandler (*findTableCommand)(std::string_view upperWord) = nullptr;
  // On a prepared line, a call that is a whole command argument evaluated straight into `out`:
  // where the argument ends, or std::string::npos when the call must be read by the scan. `out` is
  // written last, so it may be a variable the call reads. Optional.
  std::size_t (*evaluateWholeArgument)(ArgCursor& c, std::size_t at, std::string& out) = nullptr;
  // The same for a condition: `yes` is whether the call's text, trimmed, would not be empty.
  std::size_t (*evaluateWholeCondition)(ArgCursor& c, std::size_t at, bool& yes) = nullptr;
};
void InstallBuiltinHooks(const BuiltinHooks& hooks);
namespace detail {
extern BuiltinHooks gBuiltins;
}
inline const BuiltinHooks& InstalledBuiltins() { return detail::gBuiltins; }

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
