#pragma once
// The evaluator: runs a compiled line's pieces for the argument readers, and evaluates the @-calls of
// both paths (the text path's scan meets them in its copy of the line). Windows-free.

#include <cstddef>
#include <string>

#include "language/ArgCursor.h"
#include "language/Calls.h"
#include "language/Compiled.h"
#include "language/Runtime.h"
#include "language/Values.h"
#include "language/Variables.h"

namespace taluma {

// What EvalArg gives when the argument was read from its pieces.
inline constexpr std::size_t kCompiledStop = std::string::npos;

// Appends compiled argument `a` (a command's argument, or a call's when `inCall`) to `out`. Returns
// kCompiledStop when it was read from its pieces. When the line left its compiled form inside it (a
// call left arguments unread), the argument was finished as text, and this is where its scan stopped
// in the copy.
std::size_t EvalArg(ArgCursor& c, const CompiledArg& a, bool inCall, std::string& out);

// The length of a number result's text ("1" or "" for a yes/no function).
inline long long NumberLength(bool yesNo, NumberResult r) {
  if (!r.ok) return 0;
  return yesNo ? (r.value != 0 ? 1 : 0) : static_cast<long long>(IntTextLength(r.value));
}

// Looks at the literals and variables of a call whose arguments are all such (no effect): their plain
// integers in `values`, and the most their texts make the line grow on the way; false when one is no
// plain integer.
inline bool PeekLeaves(const CompiledLine& line, const CompiledCall& call, std::int32_t (&values)[2], long long& peak) {
  const CompiledArg* args = line.args.data() + call.firstArg;
  long long growth = 0;
  peak = 0;
  for (std::uint32_t k = 0; k < call.function.ints.arity; ++k) {
    const Piece& p = line.pieces[args[k].firstPiece];
    if (p.kind == Piece::Kind::kText) {
      if (!p.plainInt) return false;
      values[k] = p.number;
    } else {
      const std::string& value = ValueOf(p.ref);
      if (!PlainIntValue(value, values[k])) return false;
      growth += static_cast<long long>(value.size()) - static_cast<long long>(p.length);
      if (growth > peak) peak = growth;
    }
  }
  return true;
}

// The form of a call PeekLeaves took: its references counted as the readers count them (none can pass
// the limit where their most does not), then the form, then its result's own count.
inline NumberResult RunLeafForm(ArgCursor& c, const CompiledCall& call, const std::int32_t (&values)[2], long long peak) {
  if (c.budget.compiled + peak > c.budget.room) LineTooLong();
  const IntForm& form = call.function.ints;
  const NumberResult r = form.core(values[0], values[1]);
  CountGrowth(c, NumberLength(form.yesNo, r) - static_cast<long long>(call.close + 1 - call.at));
  return r;
}

// The cursor's next command argument when it is one call whose integer form takes only literals and
// references, all reading as plain integers: its number now, and the cursor past it (true); false,
// with nothing done, otherwise. Inline: loops test and count with these.
inline bool LoneLeafNumber(ArgCursor& c, NumberResult& r, bool& yesNo) {
  const CompiledLine& line = *c.compiled;
  if (c.next == c.last || c.next->loneCall == CompiledArg::kNoCall) return false;
  const CompiledCall& call = line.calls[c.next->loneCall];
  std::int32_t values[2] = {0, 0};
  long long peak = 0;
  if (!call.leafArgs || Rt().errorCode > 0 || Rt().callDepth >= kMaxCallNesting || !PeekLeaves(line, call, values, peak))
    return false;
  r = RunLeafForm(c, call, values, peak);
  yesNo = call.function.ints.yesNo;
  c.pos = c.next->next;
  ++c.next;
  return true;
}

// A command argument that is one call, evaluated for a caller that can take a number (a condition, an
// assigned value): its integer form's result where that applied, otherwise its text.
struct CallOutcome {
  enum class Kind : std::uint8_t {
    kNumber,  // `number`: "1" or "" for a yes/no function, the digits or "" otherwise
    kText,    // the text is in the caller's buffer, read from the pieces
    kAsText,  // the same, but finished as text: the scan stopped at `stop` in the copy
  };
  Kind kind;
  bool yesNo = false;
  NumberResult number{};
  std::size_t stop = 0;
};
// The argument must be the cursor's next command argument and be that one call.
CallOutcome EvalLoneCall(ArgCursor& c, const CompiledArg& a, std::string& text);

// The text path's call: evaluates the call whose '@' is at `at` in the copy, splices its result into
// it and returns the index just past the result. A call with no '(' before the line's last character
// sets error 8, leaves the line unchanged and returns the line's end.
std::size_t EvaluateCallText(ArgCursor& c, std::size_t at);

}  // namespace taluma
