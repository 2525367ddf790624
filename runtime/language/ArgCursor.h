#pragma once
// Reading a statement's arguments. The text path works on the executor's private copy of the line and
// rewrites it in place: quotes are deleted, %-references and @-calls are replaced by their values, and
// the cursor moves past what was inserted, so an inserted value is never scanned again.
// A compiled line (Compiled.h) is read from its pieces instead, and the cursor stands on offsets of the
// stored line, which is never rewritten: text after the cursor is the stored text on either path. When
// a call leaves some of its arguments unread they stay in the line for the reader around it, as on the
// text path: from there on the statement is read as text (the cursor switches to a copy of the stored
// line), so what a line does never depends on whether it was compiled. Windows-free.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "loader/Script.h"

namespace taluma {

struct CompiledLine;
struct CompiledArg;

// An argument a call evaluated before its handler ran (its integer form did not apply), and where its
// reading left the cursor.
struct GivenArg {
  std::string text;
  std::size_t pos = 0;
};

// What a cursor reads before it is given a line.
inline const std::string kNoLine;

// How much longer than the stored line the rewritten line would be, against how much it may grow: the
// one place that keeps the runtime's limit on a line's length. On the text path the copy's own length
// shows its growth; `compiled` is what the compiled pieces have put in so far, which the copy does not
// hold.
struct LineBudget {
  long long room = 0;      // the runtime's limit less the stored line's length
  long long compiled = 0;  // growth made reading compiled pieces
};

struct ArgCursor {
  const LineStore* lines = nullptr;
  const CompiledLine* compiled = nullptr;  // the line's compiled form while it is read from it
  const std::string* stored = &kNoLine;    // the line as stored
  std::string edit;                        // the text path's copy, rewritten as it is read
  const std::string* text = &kNoLine;      // what is read: `edit`, or the stored line while compiled
  std::size_t pos = 0;                     // 0-based index of the current character
  LineBudget budget;
  // Compiled only: the arguments the next readers take, of the command or of the call being read.
  const CompiledArg* next = nullptr;
  const CompiledArg* last = nullptr;
  bool inCall = false;
  // Arguments a call evaluated already (its integer form did not apply): the next readers take these
  // first, in order.
  const GivenArg* given = nullptr;
  std::uint32_t givenLeft = 0;
  bool viewable = false;  // the call's arguments change no variable: a lone reference may be viewed

  const std::string& Line() const { return *text; }  // its size is the current length
  bool AtEnd() const { return pos >= Line().size(); }
  char Current() const { return pos < Line().size() ? Line()[pos] : '\0'; }
};

// Points the cursor at a stored line to be read as text, with the cursor on its start; `maxLine` is the
// runtime's limit on a line's length. (StartCompiled in Compiled.h starts a compiled line.)
void StartText(ArgCursor& c, const std::string& stored, std::size_t maxLine);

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
void NextFuncArgInto(ArgCursor& c, std::string& arg);
// The same as a view, for a handler that only looks at the text: of the variable itself where the
// argument is a lone reference whose value nothing can change before the handler is done, otherwise of
// `scratch`, which holds the argument then.
std::string_view NextFuncArgView(ArgCursor& c, std::string& scratch);
std::string NextFuncArgOr(const std::string& fallback, ArgCursor& c);
// What an argument reads as by the integer reading (ReadInt), and whether it is empty: for a handler
// that needs no more of it. A call with an integer form gives its number without making its text.
struct NumberArg {
  std::int32_t value;
  bool empty;
};
NumberArg NextFuncNumber(ArgCursor& c);
// Read as an integer; the OK flag tells whether it was one (kNotANumber when not).
int NextFuncInt(ArgCursor& c);
// The same for an argument's text already read.
int IntArgument(std::string_view text);

// The text path's own steps, for the evaluator: replaces the reference starting at the '%' at `at` by
// the variable's value and returns the index just past it (at + 1 when the '%' starts no reference).
std::size_t ExpandReference(ArgCursor& c, std::size_t at);
// Replaces text [from, to) of the copy by `value` and returns the index just past it. `hidden` is the
// growth compiled pieces made inside [from, to) that the copy does not show. Throws ScriptFault when
// the line would grow past the runtime's limit.
std::size_t ReplaceInLine(ArgCursor& c, std::size_t from, std::size_t to, const std::string& value,
                          long long hidden = 0);
// Scans the copy from `i` until an unquoted ',' (and, inside a call, ')') or `keepLast` characters
// before the end, substituting as it goes; returns the stopping index.
std::size_t ScanText(ArgCursor& c, std::size_t i, bool inCall, std::size_t keepLast);
// From here on the statement is read as text: the copy is made from the stored line.
void SwitchToText(ArgCursor& c);

// Counts a replacement on the compiled path that changes the line's length by `change`.
[[noreturn]] void LineTooLong();
inline void CountGrowth(ArgCursor& c, long long change) {
  c.budget.compiled += change;
  if (c.budget.compiled > c.budget.room) LineTooLong();
}

}  // namespace taluma
