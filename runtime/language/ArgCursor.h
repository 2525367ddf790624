#pragma once
// Reading a statement's arguments. The readers work on the executor's private copy of the line and
// rewrite it in place: quotes are deleted, %-references and @-calls are replaced by their values, and
// the cursor moves past what was inserted, so an inserted value is never scanned again.
// A line run from its prepared form is read the same way but never rewritten: since text after the
// cursor is always the stored text in either case, each value is built straight into the argument
// being read, and the cursor reads the stored line itself. Windows-free.

#include <cstddef>
#include <string>
#include <string_view>

#include "loader/Script.h"

namespace taluma {

struct PreparedLine;

// What a cursor reads before it is given a line.
inline const std::string kNoLine;

struct ArgCursor {
  const LineStore* lines = nullptr;
  PreparedLine* prepared = nullptr;  // the line's prepared form while the executor runs from it
  std::string edit;                  // the text path's private copy, rewritten as it is read
  const std::string* text = &kNoLine;  // what is read: `edit`, or a prepared line's stored text
  std::size_t pos = 0;  // 0-based index of the current character
  // Prepared lines only: the argument being built, and how much longer than `line` the rewritten
  // line would be by now (its limit is checked the same way).
  std::string* out = nullptr;
  long long growth = 0;
  long long room = 0;        // how much `growth` may reach: the runtime's limit less the line's length
  long long spanGrowth = 0;  // `growth` when the reference or call being replaced began
  std::size_t replaced = 0;  // values given to ReplaceInLine

  const std::string& Line() const { return *text; }  // its size is the current length
  bool AtEnd() const { return pos >= Line().size(); }
  char Current() const { return pos < Line().size() ? Line()[pos] : '\0'; }
};

// Where the next command argument's text starts: past the blanks after the cursor (the last character
// of the line is kept even when it is one). The line's size when the cursor is at its end.
std::size_t ArgStart(const std::string& line, std::size_t pos);
inline std::size_t ArgStart(const ArgCursor& c) { return ArgStart(c.Line(), c.pos); }

// Command arguments: text up to an unquoted ',' or the end of the line.
std::string NextArg(ArgCursor& c);
// The same, built into `arg` (emptied first) so a caller can reuse its buffer.
void NextArgInto(ArgCursor& c, std::string& arg);
std::string NextArgOr(const std::string& fallback, ArgCursor& c);
std::string RequiredArg(ArgCursor& c);  // error 2 when empty

// Function arguments: the cursor starts on the '(' or ','; text up to an unquoted ',' or ')', which is
// left under the cursor. Once the cursor rests on ')' every further read is empty.
std::string NextFuncArg(ArgCursor& c);
std::string NextFuncArgOr(const std::string& fallback, ArgCursor& c);
// Read as an integer; the OK flag tells whether it was one (kNotANumber when not).
int NextFuncInt(ArgCursor& c);
// The same for an argument's text already read.
int IntArgument(std::string_view text);

// Replaces the reference starting at the '%' at `at` by the variable's value; returns the index just
// past the inserted value (at + 1 when the '%' starts no reference and stays as it is).
std::size_t ExpandReference(ArgCursor& c, std::size_t at);

// Replaces text [from, to) of the line by `value`; returns the index just past it (on a prepared line:
// adds `value` to the argument being built and returns `to`). Throws ScriptFault when the line would
// grow past the runtime's limit.
std::size_t ReplaceInLine(ArgCursor& c, std::size_t from, std::size_t to, const std::string& value);
[[noreturn]] void LineTooLong();
// Counts a replacement on a prepared line that changes its length by `change` (the text replaced and
// what was put inside it so far already taken out), as ReplaceInLine does. Inline: every reference
// and call of a prepared line counts.
inline void CountReplacement(ArgCursor& c, long long change) {
  c.growth += change;
  ++c.replaced;
  if (c.growth > c.room) LineTooLong();
}

}  // namespace taluma
