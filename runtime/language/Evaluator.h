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

// The plain integer a literal or variable of an integer form reads as now, looked at with no effect,
// and how much its text makes the line grow; false when it is none.
inline bool PeekOperand(const IntOperand& op, std::int32_t& value, long long& growth) {
  if (op.kind == IntOperand::Kind::kNumber) {
    value = op.number;
    growth = 0;
    return true;
  }
  Runtime& rt = TheRuntime();
  const std::string& text = op.kind == IntOperand::Kind::kFrame ? rt.frames.back()[op.index] : rt.globals[op.index];
  growth = static_cast<long long>(text.size()) - static_cast<long long>(op.length);
  return PlainIntValue(text, value);
}

// The same for every argument of a call of literals and references: their plain integers in `values`,
// and the most their texts make the line grow on the way.
inline bool PeekLeaves(const CompiledCall& call, std::int32_t (&values)[2], long long& peak) {
  const std::uint8_t arity = call.function.ints.arity;
  peak = 0;
  if (arity == 0) return true;
  long long first = 0, second = 0;
  if (!PeekOperand(call.ops[0], values[0], first)) return false;
  if (first > 0) peak = first;
  if (arity == 1) return true;
  if (!PeekOperand(call.ops[1], values[1], second)) return false;
  if (first + second > peak) peak = first + second;
  return true;
}

// A form whose handler sets flags between its reads (noCallArgs) leaves a line growing past its limit
// to that handler, called before any argument is read: the text path faults inside those reads, after
// what the earlier ones set. Always throws.
[[noreturn]] void FaultInHandler(ArgCursor& c, const CompiledCall& call);

// The form of a call PeekLeaves took: its references counted as the readers count them (none can pass
// the limit where their most does not), then the form, then its result's own count.
inline NumberResult RunLeafForm(ArgCursor& c, const CompiledCall& call, const std::int32_t (&values)[2], long long peak) {
  const IntForm& form = call.function.ints;
  if (c.budget.compiled + peak > c.budget.room) {
    if (form.noCallArgs) FaultInHandler(c, call);
    LineTooLong();
  }
  const NumberResult r = form.core(values[0], values[1]);
  CountGrowth(c, NumberLength(form.yesNo, r) - static_cast<long long>(call.close + 1 - call.at));
  return r;
}

// A call's integer form where it applies to what its arguments read as now: kNumber with `r`. A call of
// calls whose argument calls' forms gave no plain integer is finished by its handler (kHandled): its
// text is in `text`, or, when `stop` is no kCompiledStop, it left its compiled form (see EvalCall).
// kNotTaken, with nothing done, otherwise.
enum class IntTry : std::uint8_t { kNumber, kNotTaken, kHandled };
IntTry TryNestedForm(ArgCursor& c, const CompiledCall& call, NumberResult& r, std::string& text, std::size_t& stop);
inline IntTry TryIntForm(ArgCursor& c, const CompiledCall& call, NumberResult& r, std::string& text, std::size_t& stop) {
  const Runtime& rt = TheRuntime();
  if (!call.useInts || call.depth > 2 || rt.errorCode > 0 || rt.callDepth + call.depth > kMaxCallNesting)
    return IntTry::kNotTaken;
  if (call.depth == 2) return TryNestedForm(c, call, r, text, stop);
  std::int32_t values[2] = {0, 0};
  long long peak = 0;
  if (!PeekLeaves(call, values, peak)) return IntTry::kNotTaken;
  r = RunLeafForm(c, call, values, peak);
  return IntTry::kNumber;
}

// A call whose text form the compiler chose (CompiledCall::useText), while no error is set: like
// EvalCall with a text result.
std::size_t TextCall(ArgCursor& c, const CompiledCall& call, std::string& text);

// Evaluates a compiled call: kCompiledStop with its result in `r` (when `isNumber` comes back true) or
// in `text`; otherwise the call left its compiled form (see EvalArg), its result was spliced into the
// copy and this is the index just past it. Inline where the integer form applies: loops count and test
// with these.
std::size_t EvalCallSlow(ArgCursor& c, const CompiledCall& call, NumberResult& r, bool& isNumber, std::string& text);
inline std::size_t EvalCall(ArgCursor& c, const CompiledCall& call, NumberResult& r, bool& isNumber, std::string& text) {
  if (!call.useInts && call.useText && TheRuntime().errorCode <= 0) {
    isNumber = false;
    return TextCall(c, call, text);
  }
  std::size_t stop = kCompiledStop;
  switch (TryIntForm(c, call, r, text, stop)) {
    case IntTry::kNumber: isNumber = true; return kCompiledStop;
    case IntTry::kHandled: isNumber = false; return stop;
    default: return EvalCallSlow(c, call, r, isNumber, text);
  }
}

// A command argument that is one call, evaluated for a caller that can take a number (a condition, an
// assigned value): its integer form's result where that applied, otherwise its text; the cursor is
// left past the argument.
struct CallOutcome {
  enum class Kind : std::uint8_t {
    kNumber,  // `number`: "1" or "" for a yes/no function, the digits or "" otherwise
    kText,    // the text is in the caller's buffer
  };
  Kind kind;
  bool yesNo = false;
  NumberResult number{};
  // Whether the text would be a true condition: not empty once trimmed.
  bool Yes(const std::string& text) const {
    return kind == Kind::kNumber ? number.ok && (!yesNo || number.value != 0) : !Trimmed(text).empty();
  }
};
// The argument must be the cursor's next command argument and be one call (CompiledArg::loneCall).
// `stop` and `handled`: a call TryIntForm or TextCall finished, which may have left the compiled form
// (the cursor then no longer names `line`).
CallOutcome EvalLoneCallSlow(ArgCursor& c, const CompiledLine& line, std::string& text, bool handled, std::size_t stop);
inline CallOutcome EvalLoneCall(ArgCursor& c, std::string& text) {
  const CompiledLine& line = *c.compiled;
  const CompiledCall& call = line.calls[c.next->loneCall];
  if (!call.useInts && call.useText && TheRuntime().errorCode <= 0) {
    // A text form: its text, the cursor past it, unless it left its compiled form on the way.
    if (const std::size_t stop = TextCall(c, call, text); stop != kCompiledStop) return EvalLoneCallSlow(c, line, text, true, stop);
    c.pos = c.next->next;
    ++c.next;
    return {CallOutcome::Kind::kText, false};
  }
  NumberResult r{};
  std::size_t stop = kCompiledStop;
  switch (TryIntForm(c, call, r, text, stop)) {
    case IntTry::kNumber:
      c.pos = c.next->next;
      ++c.next;
      return {CallOutcome::Kind::kNumber, call.function.ints.yesNo, r};
    case IntTry::kHandled: return EvalLoneCallSlow(c, line, text, true, stop);
    default: return EvalLoneCallSlow(c, line, text, false, stop);
  }
}

// The text path's call: evaluates the call whose '@' is at `at` in the copy, splices its result into
// it and returns the index just past the result. A call with no '(' before the line's last character
// sets error 8, leaves the line unchanged and returns the line's end.
std::size_t EvaluateCallText(ArgCursor& c, std::size_t at);

}  // namespace taluma
