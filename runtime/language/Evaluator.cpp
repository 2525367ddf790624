#include "language/Evaluator.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "language/Executor.h"
#include "language/Runtime.h"
#include "language/Values.h"
#include "language/Variables.h"

namespace taluma {
namespace {

// Calls nest on the machine stack: a line of thousands of "@f(" fails as a fault, not an overflow.
struct DepthGuard {
  DepthGuard() {
    Runtime& rt = Rt();
    if (rt.callDepth >= kMaxCallNesting) throw ScriptFault("Function calls nested too deeply");
    ++rt.callDepth;
  }
  ~DepthGuard() { --Rt().callDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// The built-in function an upper-cased copy of `name` selects.
bool FindBuiltin(std::string_view name, FunctionForms& forms) {
  if (name.empty() || name.size() > kMaxFunctionName) return false;
  char upper[kMaxFunctionName];
  for (std::size_t i = 0; i < name.size(); ++i) upper[i] = UpperAscii(name[i]);
  const Hooks& hooks = Rt().hooks;
  return hooks.findFunction && hooks.findFunction(std::string_view(upper, name.size()), forms);
}

// Runs what a call names with the cursor on its '(': a built-in, an extension's function, or a label
// (`label` remembers where it is), and returns its result.
std::string Invoke(ArgCursor& c, const FunctionForms* builtin, std::string_view name, std::int64_t* label) {
  Runtime& rt = Rt();
  if (builtin) {
    if ((builtin->flags & kNeedsDialog) && !rt.dialogOpen) {
      SetError(kErrNeedsDialog);
      return {};
    }
    return builtin->handler(c);
  }
  std::string result;
  if (rt.hooks.callExternal && rt.hooks.callExternal(name, c, result)) return result;  // hides a label
  std::optional<std::size_t> line;
  if (!label) {
    line = rt.labels.Find(name);
  } else {
    if (*label == CompiledCall::kUnresolved) {
      const auto found = rt.labels.Find(name);
      *label = found ? static_cast<std::int64_t>(*found) : CompiledCall::kNoLabel;
    }
    if (*label >= 0) line = static_cast<std::size_t>(*label);
  }
  if (line) return CallUserFunction(*line, c);
  SetError(kErrUnknownFunction);
  return result;
}

// The '(' of the call whose '@' is at `at`; a result past the line's next-to-last character means
// there is none.
std::size_t OpenOf(const std::string& line, std::size_t at) {
  std::size_t open = at + 2;
  while (open + 1 < line.size() && line[open] != '(') ++open;
  return open;
}

// Where the readers of a compiled call stand; kept while a call inside it is read.
struct ReadingState {
  const CompiledArg* next;
  const CompiledArg* last;
  const GivenArg* given;
  std::uint32_t givenLeft;
  bool inCall, viewable;
};
ReadingState Save(const ArgCursor& c) { return {c.next, c.last, c.given, c.givenLeft, c.inCall, c.viewable}; }
void Restore(ArgCursor& c, const ReadingState& s) {
  c.next = s.next;
  c.last = s.last;
  c.given = s.given;
  c.givenLeft = s.givenLeft;
  c.inCall = s.inCall;
  c.viewable = s.viewable;
}

// The rest of an argument after a call that left its compiled form: scanned as text from `from` in the
// copy, and appended from the call's '@' (its result is there now). Returns where the scan stopped.
std::size_t FinishAsText(ArgCursor& c, std::size_t callAt, std::size_t from, bool inCall, std::string& out) {
  const std::size_t stop = ScanText(c, from, inCall, inCall ? 1 : 0);
  out.append(c.edit, callAt, stop - callAt);
  return stop;
}

// A call whose handler did not stop on its ')': its result replaces the call's text in the copy, as
// on the text path, and the statement is read as text from here. `start` is the compiled growth when
// the call began: what grew since is inside the call's text.
std::size_t Splice(ArgCursor& c, const CompiledCall& call, long long start, const std::string& result) {
  if (c.compiled) SwitchToText(c);
  const std::string& line = c.edit;
  std::size_t end = std::min(c.pos, line.size());
  if (end < line.size() && line[end] == ')') ++end;
  return ReplaceInLine(c, call.at, end, result, c.budget.compiled - start);
}

// Runs a compiled call's handler, its first `givenCount` arguments evaluated already, and finishes the
// call: kCompiledStop with the result in `result` when the handler stopped on the call's ')',
// otherwise Splice's index.
std::size_t RunHandler(ArgCursor& c, const CompiledCall& call, long long start, const GivenArg* given,
                       std::uint32_t givenCount, std::string& result) {
  DepthGuard depth;
  const ReadingState outer = Save(c);
  const CompiledLine& line = *c.compiled;
  c.pos = call.open;
  c.next = line.args.data() + call.firstArg;
  c.last = c.next + call.argCount;
  c.given = given;
  c.givenLeft = givenCount;
  c.inCall = true;
  c.viewable = call.viewable;
  result = Invoke(c, call.builtin ? &call.function : nullptr, std::string_view(*line.stored).substr(call.at + 1, call.nameLength),
                  &call.label);
  Restore(c, outer);
  if (c.compiled && c.pos == call.close) {
    CountGrowth(c, static_cast<long long>(result.size()) - static_cast<long long>(call.close + 1 - call.at) -
                       (c.budget.compiled - start));
    return kCompiledStop;
  }
  return Splice(c, call, start, result);
}

void AppendNumber(std::string& out, bool yesNo, NumberResult r) {
  if (!r.ok) return;
  if (!yesNo) AppendIntText(out, r.value);
  else if (r.value != 0) out.push_back('1');
}

std::size_t EvalCall(ArgCursor& c, const CompiledCall& call, NumberResult& r, bool& isNumber, std::string& text);

// The integer form's arguments as they were read, for the handler in case the form does not apply.
struct IntArg {
  std::string_view view;   // a literal's or a variable's text
  NumberResult number{};   // a call's number
  bool isNumber = false;
  bool yesNo = false;
  std::optional<std::string> text;  // a call's text when it gave no number
};
void GiveAll(GivenArg* given, IntArg* read, const CompiledArg* args, std::uint32_t count) {
  for (std::uint32_t k = 0; k < count; ++k) {
    if (read[k].isNumber) AppendNumber(given[k].text, read[k].yesNo, read[k].number);
    else if (read[k].text) given[k].text = std::move(*read[k].text);
    else given[k].text.assign(read[k].view);
    given[k].pos = args[k].next;
  }
}

// An integer form one of whose arguments is a call. Each argument is read in order, counted as the
// readers count it, and stops at an error, where a handler may stop reading; when the form does not
// apply, the handler is given what was read.
[[gnu::noinline]] std::size_t IntCallWithCalls(ArgCursor& c, const CompiledCall& call, NumberResult& r,
                                               bool& isNumber, std::string& text) {
  const CompiledLine& line = *c.compiled;
  const IntForm& form = call.function.ints;
  const CompiledArg* args = line.args.data() + call.firstArg;
  const long long start = c.budget.compiled;
  std::int32_t values[2] = {0, 0};
  IntArg read[2];
  bool plain = true;
  std::uint32_t count = 0;
  for (; count < form.arity; ++count) {
    const std::uint32_t k = count;
    const Piece& p = line.pieces[args[k].firstPiece];
    if (p.kind == Piece::Kind::kText) {
      c.budget.compiled -= p.quotes;
      read[k].view = line.TextOf(p);
      if (p.plainInt) values[k] = p.number;
      else plain = false;
    } else if (p.kind == Piece::Kind::kReference) {
      const std::string& value = ValueOf(p.ref);
      CountGrowth(c, static_cast<long long>(value.size()) - static_cast<long long>(p.length));
      read[k].view = value;
      if (!PlainIntValue(value, values[k])) plain = false;
    } else {
      const CompiledCall& inner = line.calls[p.call];
      std::int32_t innerValues[2] = {0, 0};
      long long peak = 0;
      if (inner.leafArgs && !HasError() && PeekLeaves(line, inner, innerValues, peak)) {
        read[k].number = RunLeafForm(c, inner, innerValues, peak);
        read[k].isNumber = true;
      } else {
        std::string& innerText = read[k].text.emplace();
        const std::size_t stop = EvalCall(c, inner, read[k].number, read[k].isNumber, innerText);
        if (stop != kCompiledStop) {
          // Left its compiled form: this argument ends as text, and the handler reads on from there.
          GivenArg given[2];
          GiveAll(given, read, args, k);
          innerText.clear();
          const std::size_t end = FinishAsText(c, p.at, stop, true, innerText);
          const std::string& copy = c.edit;
          if (end >= copy.size() || (copy[end] != ',' && copy[end] != ')')) SetError(kErrArgNotEnded);
          given[k] = {std::move(innerText), std::min(end, copy.size())};
          isNumber = false;
          return RunHandler(c, call, start, given, k + 1, text);
        }
        if (read[k].isNumber) read[k].text.reset();
      }
      if (read[k].isNumber) {
        read[k].yesNo = inner.function.ints.yesNo;
        const NumberResult n = read[k].number;
        // "1" or the digits read as that integer; an empty text is none.
        if (!n.ok || (read[k].yesNo && n.value == 0)) plain = false;
        else values[k] = read[k].yesNo ? 1 : n.value;
      } else if (!PlainInt(read[k].text->data(), read[k].text->size(), values[k])) {
        plain = false;
      }
    }
    if (HasError()) {
      plain = false;
      ++count;
      break;
    }
  }
  if (plain) {
    r = form.core(values[0], values[1]);
    CountGrowth(c, NumberLength(form.yesNo, r) - static_cast<long long>(call.close + 1 - call.at) - (c.budget.compiled - start));
    isNumber = true;
    return kCompiledStop;
  }
  GivenArg given[2];
  GiveAll(given, read, args, count);
  isNumber = false;
  return RunHandler(c, call, start, given, count, text);
}

// A call of depth two (its argument calls take only literals and references): what every literal and
// variable on the way reads as, looked at with no effect; false when one is no plain integer.
struct NestedPeek {
  std::int32_t values[2] = {0, 0};
  std::int32_t inner[2][2] = {{0, 0}, {0, 0}};
  long long innerPeak[2] = {0, 0};
};
bool PeekNested(const CompiledLine& line, const CompiledCall& call, NestedPeek& peek) {
  const CompiledArg* args = line.args.data() + call.firstArg;
  for (std::uint32_t k = 0; k < call.function.ints.arity; ++k) {
    const Piece& p = line.pieces[args[k].firstPiece];
    if (p.kind == Piece::Kind::kText) {
      if (!p.plainInt) return false;
      peek.values[k] = p.number;
    } else if (p.kind == Piece::Kind::kReference) {
      const std::string& value = ValueOf(p.ref);
      if (!PlainIntValue(value, peek.values[k])) return false;
    } else if (!PeekLeaves(line, line.calls[p.call], peek.inner[k], peek.innerPeak[k])) {
      return false;
    }
  }
  return true;
}

// A call PeekNested took: its arguments in order, each counted as the readers count it; an argument
// call's form runs, and when it gives no plain integer (or sets an error) the handler is given what
// was read so far.
std::size_t RunNestedForm(ArgCursor& c, const CompiledCall& call, const NestedPeek& peek, NumberResult& r,
                          bool& isNumber, std::string& text) {
  const CompiledLine& line = *c.compiled;
  const IntForm& form = call.function.ints;
  const CompiledArg* args = line.args.data() + call.firstArg;
  const long long start = c.budget.compiled;
  std::int32_t values[2] = {peek.values[0], peek.values[1]};
  for (std::uint32_t k = 0; k < form.arity; ++k) {
    const Piece& p = line.pieces[args[k].firstPiece];
    if (p.kind == Piece::Kind::kReference) {
      CountGrowth(c, static_cast<long long>(ValueOf(p.ref).size()) - static_cast<long long>(p.length));
    } else if (p.kind == Piece::Kind::kCall) {
      const CompiledCall& inner = line.calls[p.call];
      const NumberResult n = RunLeafForm(c, inner, peek.inner[k], peek.innerPeak[k]);
      const bool yesNo = inner.function.ints.yesNo;
      if (!n.ok || (yesNo && n.value == 0) || HasError()) {
        IntArg read[2];
        for (std::uint32_t j = 0; j < k; ++j) {
          const Piece& q = line.pieces[args[j].firstPiece];
          if (q.kind == Piece::Kind::kText) read[j].view = line.TextOf(q);
          else if (q.kind == Piece::Kind::kReference) read[j].view = ValueOf(q.ref);
          else read[j] = {{}, {true, values[j]}, true, false, {}};
        }
        read[k] = {{}, n, true, yesNo, {}};
        GivenArg given[2];
        GiveAll(given, read, args, k + 1);
        isNumber = false;
        return RunHandler(c, call, start, given, k + 1, text);
      }
      values[k] = yesNo ? 1 : n.value;
    }
  }
  r = form.core(values[0], values[1]);
  CountGrowth(c, NumberLength(form.yesNo, r) - static_cast<long long>(call.close + 1 - call.at) - (c.budget.compiled - start));
  isNumber = true;
  return kCompiledStop;
}

// A call the compiler gave its integer form. Literals and variables are looked at first, which has no
// effect: when one is no plain integer the handler reads every argument itself.
std::size_t IntCall(ArgCursor& c, const CompiledCall& call, NumberResult& r, bool& isNumber, std::string& text) {
  if (!call.leafArgs) {
    if (NestedPeek peek; call.depth == 2 && PeekNested(*c.compiled, call, peek))
      return RunNestedForm(c, call, peek, r, isNumber, text);
    return IntCallWithCalls(c, call, r, isNumber, text);
  }
  std::int32_t values[2] = {0, 0};
  long long peak = 0;
  if (!PeekLeaves(*c.compiled, call, values, peak)) {
    isNumber = false;
    return RunHandler(c, call, c.budget.compiled, nullptr, 0, text);
  }
  r = RunLeafForm(c, call, values, peak);
  isNumber = true;
  return kCompiledStop;
}

// Evaluates a compiled call: kCompiledStop with its result in `r` (when `isNumber` comes back true) or
// in `text`; otherwise the call was spliced into the copy and this is the index past it.
std::size_t EvalCall(ArgCursor& c, const CompiledCall& call, NumberResult& r, bool& isNumber, std::string& text) {
  if (call.useInts && !HasError() && Rt().callDepth + call.depth <= kMaxCallNesting)
    return IntCall(c, call, r, isNumber, text);
  isNumber = false;
  return RunHandler(c, call, c.budget.compiled, nullptr, 0, text);
}

}  // namespace

std::size_t EvalArg(ArgCursor& c, const CompiledArg& a, bool inCall, std::string& out) {
  const CompiledLine& line = *c.compiled;
  const Piece* p = line.pieces.data() + a.firstPiece;
  for (const Piece* end = p + a.pieceCount; p != end; ++p) {
    switch (p->kind) {
      case Piece::Kind::kText:
        out.append(line.TextOf(*p));
        c.budget.compiled -= p->quotes;
        break;
      case Piece::Kind::kReference: {
        const std::string& value = ValueOf(p->ref);
        CountGrowth(c, static_cast<long long>(value.size()) - static_cast<long long>(p->length));
        out.append(value);
        break;
      }
      case Piece::Kind::kCall: {
        const CompiledCall& call = line.calls[p->call];
        NumberResult r{};
        bool isNumber = false;
        std::string text;
        const std::size_t stop = EvalCall(c, call, r, isNumber, text);
        if (stop != kCompiledStop) return FinishAsText(c, p->at, stop, inCall, out);
        if (isNumber) AppendNumber(out, call.function.ints.yesNo, r);
        else out.append(text);
        break;
      }
    }
  }
  return kCompiledStop;
}

CallOutcome EvalLoneCall(ArgCursor& c, const CompiledArg& a, std::string& text) {
  const CompiledLine& line = *c.compiled;
  const Piece& p = line.pieces[a.firstPiece];
  const CompiledCall& call = line.calls[p.call];
  CallOutcome o{CallOutcome::Kind::kText, call.function.ints.yesNo};
  bool isNumber = false;
  text.clear();
  const std::size_t stop = EvalCall(c, call, o.number, isNumber, text);
  if (stop == kCompiledStop) {
    if (isNumber) o.kind = CallOutcome::Kind::kNumber;
    return o;
  }
  text.clear();
  o.kind = CallOutcome::Kind::kAsText;
  o.stop = FinishAsText(c, p.at, stop, false, text);
  return o;
}

std::size_t EvaluateCallText(ArgCursor& c, std::size_t at) {
  const std::string& line = c.edit;
  const std::size_t open = OpenOf(line, at);
  if (open + 1 >= line.size()) {
    SetError(kErrNoParenthesis);
    return line.size();
  }
  DepthGuard depth;
  const std::string_view name = std::string_view(line).substr(at + 1, open - at - 1);
  FunctionForms forms;
  const bool builtin = FindBuiltin(name, forms);
  // Arguments given to an outer call are not this one's.
  const GivenArg* given = std::exchange(c.given, nullptr);
  const std::uint32_t givenLeft = std::exchange(c.givenLeft, 0);
  c.pos = open;
  const std::string result = Invoke(c, builtin ? &forms : nullptr, name, nullptr);
  c.given = given;
  c.givenLeft = givenLeft;
  // Through the closing ')'; arguments a function did not read stay in the line after its result.
  std::size_t end = std::min(c.pos, line.size());
  if (end < line.size() && line[end] == ')') ++end;
  return ReplaceInLine(c, at, end, result);
}

}  // namespace taluma
