#pragma once
// The @-function dispatcher: evaluates the call whose '@' is at `at` and splices its result into the
// line. Windows-free.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "../core/ArgCursor.h"

namespace taluma {

// Returns the index just past the inserted result. A call with no '(' before the line's last
// character sets error 8, leaves the line unchanged and returns the line's end.
std::size_t EvaluateFunctionCall(ArgCursor& c, std::size_t at);

// A built-in function: reads its own arguments from the cursor (resting on the '(') and returns its
// result.
using FunctionHandler = std::string (*)(ArgCursor&);

// One row of a function family's table. The packed string is chosen by the name's first letter; the
// position is the name's first occurrence in it, which is what a call is matched by.
struct FunctionEntry {
  std::string_view name;
  std::size_t position;
  FunctionHandler handler;
  bool needsDialog = false;  // error 22 before the handler runs when no dialog is open
};

// The eight packed name strings, by range of first letters.
const std::array<std::string_view, 8>& FunctionNameStrings();
std::size_t FunctionRange(char firstUpper);

// Every family's table, for the test that holds them against the packed strings.
std::span<const std::span<const FunctionEntry>> FunctionFamilies();

// A function an extension library registered: reads its arguments and sets `result`. False when no
// library offers `name`. `name` views the line: copy it before reading arguments rewrites the line.
bool CallExternalFunction(std::string_view name, ArgCursor& c, std::string& result);

// The family tables, one per file.
std::span<const FunctionEntry> CoreFunctions();
std::span<const FunctionEntry> StringFunctions();
std::span<const FunctionEntry> LogicFunctions();
std::span<const FunctionEntry> NumberFunctions();
std::span<const FunctionEntry> DateTimeFunctions();
std::span<const FunctionEntry> ListFunctions();

}  // namespace taluma
