#pragma once
// The statement executor: one run level reads its lines one at a time, cuts the command word,
// dispatches it and decides after every line whether and where to go on. Windows-free.

#include <array>
#include <cstddef>
#include <string>

#include "language/ArgCursor.h"
#include "loader/Script.h"

namespace taluma {

inline constexpr std::size_t kStackEntries = 15;

struct GosubEntry {
  std::size_t returnLine;
  std::size_t loopDepth;
};

// One activation of the executor: the top level, a user-defined command or function. Kept from call
// to call (one per call depth), so its buffers keep their capacity.
struct RunLevel {
  std::array<GosubEntry, kStackEntries> gosub{};
  std::size_t gosubDepth = 0;
  std::array<std::size_t, kStackEntries> loops{};  // shared by REPEAT and WHILE
  std::size_t loopDepth = 0;
  std::string trapLabel;  // OPTION ERRORTRAP; empty = no trap
  std::string result;     // what EXIT gave
  ArgCursor cursor;       // over the current line (a private copy of it on the text path)
  std::string word;       // the current command word, upper-cased
  std::string value;      // an assignment's value; swapped with the variable, so both keep capacity
};

// Runs a level from the line `counter` names until it finishes; leaves EXIT's value in `result`.
void RunStatements(const LineStore& lines, std::size_t& counter, std::string& result);

// Runs the label at `line` as a user-defined command: at most nine arguments go to %1..%9 of a
// fresh frame.
void CallUserCommand(std::size_t line, ArgCursor& c);
// Runs the label at `line` as a user-defined function, the cursor on its '('; its arguments fill
// slots 1..35 of a fresh frame. Returns EXIT's value.
std::string CallUserFunction(std::size_t line, ArgCursor& c);

// After a statement that left an error: saves it as the trapped error and moves the counter to the
// trap label. False (error restored) when the label does not exist.
bool ApplyErrorTrap(const RunLevel& level, std::size_t& counter);

}  // namespace taluma
