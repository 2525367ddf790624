#pragma once
// Reading a statement's arguments. The readers work on the executor's private copy of the line and
// rewrite it in place: quotes are deleted, %-references and @-calls are replaced by their values, and
// the cursor moves past what was inserted, so an inserted value is never scanned again. Windows-free.

#include <cstddef>
#include <string>

#include "loader/Script.h"

namespace taluma {

struct ArgCursor {
  const LineStore* lines = nullptr;
  std::string line;     // the private copy; its size is the current length
  std::size_t pos = 0;  // 0-based index of the current character

  bool AtEnd() const { return pos >= line.size(); }
  char Current() const { return pos < line.size() ? line[pos] : '\0'; }
};

// Command arguments: text up to an unquoted ',' or the end of the line.
std::string NextArg(ArgCursor& c);
std::string NextArgOr(const std::string& fallback, ArgCursor& c);
std::string RequiredArg(ArgCursor& c);  // error 2 when empty

// Function arguments: the cursor starts on the '(' or ','; text up to an unquoted ',' or ')', which is
// left under the cursor. Once the cursor rests on ')' every further read is empty.
std::string NextFuncArg(ArgCursor& c);
std::string NextFuncArgOr(const std::string& fallback, ArgCursor& c);
// Read as an integer; the OK flag tells whether it was one (kNotANumber when not).
int NextFuncInt(ArgCursor& c);

// Replaces the reference starting at the '%' at `at` by the variable's value; returns the index just
// past the inserted value (at + 1 when the '%' starts no reference and stays as it is).
std::size_t ExpandReference(ArgCursor& c, std::size_t at);

// Replaces text [from, to) of the line by `value`; returns the index just past it. Throws ScriptFault
// when the line would grow past the runtime's limit.
std::size_t ReplaceInLine(ArgCursor& c, std::size_t from, std::size_t to, const std::string& value);

}  // namespace taluma
