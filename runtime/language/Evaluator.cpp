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
    Runtime& rt = TheRuntime();
    if (rt.callDepth >= kMaxCallNesting) throw ScriptFault("Function calls nested too deeply");
    ++rt.callDepth;
  }
  ~DepthGuard() { --TheRuntime().callDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// The built-in function an upper-cased copy of `name` selects.
bool FindBuiltin(std::string_view name, FunctionForms& forms) {
  if (name.empty() || name.size() > kMaxFunctionName) return false;
  char upper[kMaxFunctionName];
  for (std::size_t i = 0; i < name.size(); ++i) upper[i] = UpperAscii(name[i]);
  const Hooks& hooks = TheRuntime().hooks;
  return hooks.findFunction && hooks.findFunction(std::string_view(upper, name.size()), forms);
}

// Runs what a call names with the cursor on its '(': a built-in, an extension's function, or a label
// (`label` remembers where it is), and returns its result.
std::string Invoke(ArgCursor& c, const FunctionForms* builtin, std::string_view name, std::int64_t* label) {
  Runtime& rt = TheRuntime();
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

// Runs a compiled call of `line` with its handler, its first `givenCount` arguments evaluated already,
// and finishes the call: kCompiledStop with the result in `result` when the handler stopped on the
// call's ')', otherwise Splice's index. An argument may have left the compiled form already: the
// handler then reads on as text, and the line comes from the caller, no longer from the cursor.
std::size_t RunHandler(ArgCursor& c, const CompiledLine& line, const CompiledCall& call, long long start,
                       const GivenArg* given, std::uint32_t givenCount, std::string& result) {
  DepthGuard depth;
  const ReadingState outer = Save(c);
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
      {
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
          return RunHandler(c, line, call, start, given, k + 1, text);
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
  return RunHandler(c, line, call, start, given, count, text);
}

// Hands a call of calls to its handler when an argument call's form gave no plain integer (or set an
// error): what was read so far is given to it.
[[gnu::noinline]] std::size_t GiveToHandler(ArgCursor& c, const CompiledCall& call, long long start, std::uint32_t count,
                                            const NumberResult* numbers, std::string& text) {
  const CompiledLine& line = *c.compiled;
  const CompiledArg* args = line.args.data() + call.firstArg;
  GivenArg given[2];
  for (std::uint32_t k = 0; k < count; ++k) {
    const IntOperand& op = call.ops[k];
    const Piece& p = line.pieces[args[k].firstPiece];
    if (op.kind == IntOperand::Kind::kCall) AppendNumber(given[k].text, line.calls[op.index].function.ints.yesNo, numbers[k]);
    else if (op.kind == IntOperand::Kind::kNumber) given[k].text.assign(line.TextOf(p));
    else given[k].text.assign(ValueOf(p.ref));
    given[k].pos = args[k].next;
  }
  return RunHandler(c, line, call, start, given, count, text);
}

// Whether reading the arguments of a call of literals and variables would pass the line's limit.
bool ReadsPassRoom(const ArgCursor& c, const CompiledCall& call) {
  const CompiledLine& line = *c.compiled;
  long long count = c.budget.compiled;
  for (std::uint32_t k = 0; k < call.argCount; ++k) {
    const CompiledArg& a = line.args[call.firstArg + k];
    for (std::uint32_t j = 0; j < a.pieceCount; ++j) {
      const Piece& p = line.pieces[a.firstPiece + j];
      if (p.kind == Piece::Kind::kText) {
        count -= p.quotes;
      } else if (p.kind == Piece::Kind::kReference) {
        count += static_cast<long long>(ValueOf(p.ref).size()) - static_cast<long long>(p.length);
        if (count > c.budget.room) return true;
      }
    }
  }
  return false;
}

}  // namespace

void FaultInHandler(ArgCursor& c, const CompiledCall& call) {
  std::string unused;
  RunHandler(c, *c.compiled, call, c.budget.compiled, nullptr, 0, unused);
  LineTooLong();  // not reached: the handler's reads pass the limit where the form's would
}

IntTry TryNestedForm(ArgCursor& c, const CompiledCall& call, NumberResult& r, std::string& text, std::size_t& stop) {
  const CompiledLine& line = *c.compiled;
  const IntForm& form = call.function.ints;
  if (form.arity == 1) {
    // The commonest shape, a form of one call of literals and variables (@zero(@mod(%I,100))): the
    // same steps without the loops.
    const CompiledCall& argCall = line.calls[call.ops[0].index];
    std::int32_t inner[2] = {0, 0};
    long long peak = 0;
    if (!PeekLeaves(argCall, inner, peak)) return IntTry::kNotTaken;
    const long long start = c.budget.compiled;
    const NumberResult n = RunLeafForm(c, argCall, inner, peak);
    const bool yesNo = argCall.function.ints.yesNo;
    if (!n.ok || (yesNo && n.value == 0) || HasError()) {
      stop = GiveToHandler(c, call, start, 1, &n, text);
      return IntTry::kHandled;
    }
    r = form.core(yesNo ? 1 : n.value, 0);
    CountGrowth(c, NumberLength(form.yesNo, r) - static_cast<long long>(call.close + 1 - call.at) - (c.budget.compiled - start));
    return IntTry::kNumber;
  }
  std::int32_t values[2] = {0, 0};
  std::int32_t inner[2][2] = {{0, 0}, {0, 0}};
  long long innerPeak[2] = {0, 0};
  // Every literal and variable on the way first, which has no effect.
  for (std::uint32_t k = 0; k < form.arity; ++k) {
    const IntOperand& op = call.ops[k];
    long long growth = 0;
    if (op.kind == IntOperand::Kind::kCall ? !PeekLeaves(line.calls[op.index], inner[k], innerPeak[k])
                                           : !PeekOperand(op, values[k], growth))
      return IntTry::kNotTaken;
  }
  // Then each argument in order, counted as the readers count it; an argument call's form runs.
  const long long start = c.budget.compiled;
  NumberResult numbers[2] = {};
  for (std::uint32_t k = 0; k < form.arity; ++k) {
    const IntOperand& op = call.ops[k];
    if (op.kind == IntOperand::Kind::kCall) {
      const CompiledCall& argCall = line.calls[op.index];
      const NumberResult n = numbers[k] = RunLeafForm(c, argCall, inner[k], innerPeak[k]);
      const bool yesNo = argCall.function.ints.yesNo;
      // "1" or the digits read as that integer; an empty text is none.
      if (!n.ok || (yesNo && n.value == 0) || HasError()) {
        stop = GiveToHandler(c, call, start, k + 1, numbers, text);
        return IntTry::kHandled;
      }
      values[k] = yesNo ? 1 : n.value;
    } else if (op.kind != IntOperand::Kind::kNumber) {
      long long growth = 0;
      PeekOperand(op, values[k], growth);
      CountGrowth(c, growth);
    }
  }
  r = form.core(values[0], values[1]);
  CountGrowth(c, NumberLength(form.yesNo, r) - static_cast<long long>(call.close + 1 - call.at) - (c.budget.compiled - start));
  return IntTry::kNumber;
}

// A call whose text form the compiler chose: its arguments evaluated in order, as its handler's
// readers would evaluate them (inside the call's nesting), then handed to the form. An argument that
// leaves its compiled form hands what was read to the handler instead.
std::size_t TextCall(ArgCursor& c, const CompiledCall& call, std::string& text) {
  const CompiledLine& line = *c.compiled;
  if (call.function.text.noCallArgs && ReadsPassRoom(c, call)) FaultInHandler(c, call);
  if (call.viewArgs) {
    // Literals and variables only: nothing nests inside the call, so only its own depth is checked.
    if (TheRuntime().callDepth >= kMaxCallNesting) throw ScriptFault("Function calls nested too deeply");
    const CompiledArg* args = line.args.data() + call.firstArg;
    const long long start = c.budget.compiled;
    std::string_view views[kMaxTextArgs];
    for (std::uint32_t k = 0; k < call.argCount; ++k) {
      if (args[k].pieceCount == 0) continue;
      const Piece& p = line.pieces[args[k].firstPiece];
      if (p.kind == Piece::Kind::kText) {
        c.budget.compiled -= p.quotes;
        views[k] = line.TextOf(p);
      } else {
        const std::string& value = ValueOf(p.ref);
        CountGrowth(c, static_cast<long long>(value.size()) - static_cast<long long>(p.length));
        views[k] = value;
      }
    }
    call.function.text.core(views, text);
    CountGrowth(c, static_cast<long long>(text.size()) - static_cast<long long>(call.close + 1 - call.at) -
                       (c.budget.compiled - start));
    return kCompiledStop;
  }
  const CompiledArg* args = line.args.data() + call.firstArg;
  const long long start = c.budget.compiled;
  std::string_view views[kMaxTextArgs];
  std::string made[kMaxTextArgs];  // arguments that are neither one literal, one variable nor a number
  char digits[kMaxTextArgs][16];   // a number an argument call gave
  // The nesting the handler's readers would see.
  Runtime& rt = TheRuntime();
  if (rt.callDepth >= kMaxCallNesting) throw ScriptFault("Function calls nested too deeply");
  ++rt.callDepth;
  struct Leave {
    bool inside = true;
    ~Leave() {
      if (inside) --TheRuntime().callDepth;
    }
  } leave;
  for (std::uint32_t k = 0; k < call.argCount; ++k) {
    const CompiledArg& a = args[k];
    if (a.pieceCount == 0) continue;
    const Piece& p = line.pieces[a.firstPiece];
    std::size_t stop = kCompiledStop;
    if (a.pieceCount == 1 && p.kind == Piece::Kind::kText) {
      c.budget.compiled -= p.quotes;
      views[k] = line.TextOf(p);
      continue;
    }
    if (a.pieceCount == 1 && p.kind == Piece::Kind::kReference) {
      const std::string& value = ValueOf(p.ref);
      CountGrowth(c, static_cast<long long>(value.size()) - static_cast<long long>(p.length));
      views[k] = value;
      continue;
    }
    if (a.loneCall != CompiledArg::kNoCall) {
      const CompiledCall& inner = line.calls[a.loneCall];
      NumberResult n{};
      bool isNumber = false;
      stop = EvalCall(c, inner, n, isNumber, made[k]);
      if (stop == kCompiledStop) {
        if (!isNumber) {
          views[k] = made[k];
        } else if (n.ok && (!inner.function.ints.yesNo || n.value != 0)) {
          char* end = digits[k] + sizeof digits[k];
          const long long value = inner.function.ints.yesNo ? 1 : n.value;
          const std::size_t length = IntTextLength(value);
          WriteIntText(end, value);
          views[k] = std::string_view(end - length, length);
        }
        continue;
      }
      made[k].clear();
      stop = FinishAsText(c, p.at, stop, true, made[k]);
    } else {
      stop = EvalArg(c, a, true, made[k]);
      if (stop == kCompiledStop) {
        views[k] = made[k];
        continue;
      }
    }
    // Finished as text: the handler reads this argument, those before it, and the rest from there.
    const std::string& copy = c.edit;
    if (stop >= copy.size() || (copy[stop] != ',' && copy[stop] != ')')) SetError(kErrArgNotEnded);
    GivenArg given[kMaxTextArgs];
    for (std::uint32_t j = 0; j < k; ++j) given[j] = {std::string(views[j]), args[j].next};
    given[k] = {std::move(made[k]), std::min(stop, copy.size())};
    --rt.callDepth;
    leave.inside = false;
    return RunHandler(c, line, call, start, given, k + 1, text);
  }
  call.function.text.core(views, text);
  --rt.callDepth;
  leave.inside = false;
  CountGrowth(c, static_cast<long long>(text.size()) - static_cast<long long>(call.close + 1 - call.at) -
                     (c.budget.compiled - start));
  return kCompiledStop;
}

// A call TryIntForm did not take: its text form, one of calls that looks at its arguments one by one,
// or its handler.
std::size_t EvalCallSlow(ArgCursor& c, const CompiledCall& call, NumberResult& r, bool& isNumber, std::string& text) {
  isNumber = false;
  if (call.useInts && call.depth > 1 && !HasError() && TheRuntime().callDepth + call.depth <= kMaxCallNesting)
    return IntCallWithCalls(c, call, r, isNumber, text);
  // Only while no error is set: some handlers read on only while none is.
  if (call.useText && !HasError()) return TextCall(c, call, text);
  return RunHandler(c, *c.compiled, call, c.budget.compiled, nullptr, 0, text);
}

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

CallOutcome EvalLoneCallSlow(ArgCursor& c, const CompiledLine& line, std::string& text, bool handled, std::size_t stop) {
  const CompiledArg& a = *c.next;
  const Piece& p = line.pieces[a.firstPiece];
  const CompiledCall& call = line.calls[p.call];
  CallOutcome o{CallOutcome::Kind::kText, call.function.ints.yesNo};
  if (!handled) {
    bool isNumber = false;
    text.clear();
    stop = EvalCallSlow(c, call, o.number, isNumber, text);
    if (isNumber) o.kind = CallOutcome::Kind::kNumber;
  }
  if (stop == kCompiledStop) {
    c.pos = a.next;
    ++c.next;
    return o;
  }
  text.clear();
  const std::size_t end = FinishAsText(c, p.at, stop, false, text);
  c.pos = end < c.Line().size() ? end + 1 : end;
  return o;
}

NumberArg NextFuncNumber(ArgCursor& c) {
  std::string text;
  if (c.compiled && c.inCall && !c.givenLeft && c.next != c.last && c.next->loneCall != CompiledArg::kNoCall) {
    const CompiledArg& a = *c.next;
    const CompiledCall& call = c.compiled->calls[a.loneCall];
    NumberResult r{};
    std::size_t stop = kCompiledStop;
    switch (TryIntForm(c, call, r, text, stop)) {
      case IntTry::kNumber:
        c.pos = a.next;
        ++c.next;
        if (!r.ok || (call.function.ints.yesNo && r.value == 0)) return {0, true};
        return {call.function.ints.yesNo ? 1 : r.value, false};
      case IntTry::kHandled:
        if (stop == kCompiledStop) {
          c.pos = a.next;
          ++c.next;
        } else {
          // Left its compiled form: the argument ends as text, as NextFuncArg would end it.
          text.clear();
          const std::size_t end = FinishAsText(c, call.at, stop, true, text);
          const std::string& line = c.Line();
          if (end >= line.size() || (line[end] != ',' && line[end] != ')')) SetError(kErrArgNotEnded);
          c.pos = std::min(end, line.size());
        }
        return {ReadInt(text), text.empty()};
      default: break;
    }
  }
  const std::string_view view = NextFuncArgView(c, text);
  return {ReadInt(view), view.empty()};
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
