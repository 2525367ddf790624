// The control-flow commands: the only ones that move the line counter. The block skips scan the line
// store forward from the current line; nothing else does.
#include "language/Statement.h"
#include "language/Executor.h"
#include "language/Compiled.h"
#include "language/Evaluator.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma {
namespace {

const LineStore& Lines() { return *TheRuntime().lines; }

// Upper-cased first `maxLength` characters of a line, stopping at the first blank when `wordOnly`.
void LineHead(const std::string& line, std::size_t maxLength, bool wordOnly, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < line.size() && i < maxLength; ++i) {
    if (wordOnly && line[i] == ' ') break;
    out += UpperAscii(line[i]);
  }
}

void SetTraceResult(const char* text) {
  if (TheRuntime().trace.on) TheRuntime().trace.result = text;
}

// After a false IF or ELSIF: to the matching ELSE or END (execution goes on after it), or to just
// before a matching ELSIF, which is then let through. Counts blocks by each line's first word.
[[gnu::noinline]] SkipTarget FindElseOrEnd(std::size_t from) {
  using State = SkipTarget::State;
  constexpr PackedWords kWords{"IFENDELSELSIF"};
  const LineStore& lines = Lines();
  std::string word;
  std::size_t depth = 1;
  for (std::size_t j = from + 1; j < lines.size(); ++j) {
    LineHead(lines[j], kWords.Text().size() + 1, true, word);
    switch (kWords.Find(word)) {
      case kWords["IF"]: ++depth; break;
      case kWords["END"]:
        if (--depth == 0) return {State::kFound, j};
        break;
      case kWords["ELSE"]:
        if (depth == 1) return {State::kFound, j};
        break;
      case kWords["ELSIF"]:
        if (depth == 1) return {State::kFoundElsif, j - 1};
        break;
      default: break;
    }
  }
  return {State::kMissing, 0};
}

// Counts blocks by the first `headLength` letters of each line: an opening word adds one, a closing
// word takes one away, and the line where the count drops to 0 is the target.
SkipTarget FindByHead(std::size_t from, PackedWords words, std::size_t headLength, std::size_t openAt,
                      std::size_t closeAt) {
  const LineStore& lines = Lines();
  std::string head;
  std::size_t depth = 1;
  for (std::size_t j = from + 1; j < lines.size(); ++j) {
    LineHead(lines[j], headLength, false, head);
    const std::size_t pos = words.Find(head);
    if (pos == openAt) ++depth;
    else if (pos == closeAt && --depth == 0) return {SkipTarget::State::kFound, j};
  }
  return {SkipTarget::State::kMissing, 0};
}

// After a branch that ran: to the matching END, by two letters, so a line ENDX closes a block and
// IFFY opens one.
[[gnu::noinline]] SkipTarget FindEnd(std::size_t from) {
  constexpr PackedWords kWords{"IFEN"};
  return FindByHead(from, kWords, 2, kWords["IF"], kWords["EN"]);
}

// After a false WHILE: past the matching WEND, by four letters.
[[gnu::noinline]] SkipTarget FindWend(std::size_t from) {
  constexpr PackedWords kWords{"WHILEWEND"};
  return FindByHead(from, kWords, 4, kWords["WHIL"], kWords["WEND"]);
}

// Moves the counter to where the skip lands, or sets `missing`. A compiled line remembers the target:
// the search is the same every time.
void Skip(Statement& s, SkipKind kind, SkipTarget (*find)(std::size_t), int missing) {
  const CompiledLine* p = s.args.compiled;
  SkipTarget target;
  if (p && p->skips[static_cast<std::size_t>(kind)].state != SkipTarget::State::kUnknown) {
    target = p->skips[static_cast<std::size_t>(kind)];
  } else {
    target = find(s.counter);
    if (p) p->skips[static_cast<std::size_t>(kind)] = target;
  }
  switch (target.state) {
    case SkipTarget::State::kFoundElsif: TheRuntime().elsifArmed = true; [[fallthrough]];
    case SkipTarget::State::kFound: s.counter = target.line; break;
    default: SetError(missing); break;
  }
}

void SkipToElseOrEnd(Statement& s) { Skip(s, SkipKind::kElseOrEnd, FindElseOrEnd, kErrNoMatchingEnd); }
void SkipToEnd(Statement& s) { Skip(s, SkipKind::kEnd, FindEnd, kErrNoMatchingEnd); }
void SkipToWend(Statement& s) { Skip(s, SkipKind::kWend, FindWend, kErrWhileWithoutWend); }

// A condition is true when its text, trimmed, is not empty. On a compiled line a condition that is one
// call with an integer form gives its answer without its text.
bool Condition(Statement& s) {
  ArgCursor& c = s.args;
  if (c.compiled && c.next != c.last && c.next->loneCall != CompiledArg::kNoCall)
    return EvalLoneCall(c, s.level.value).Yes(s.level.value);
  NextArgInto(c, s.level.value);
  return !Trimmed(s.level.value).empty();
}

bool PushLoop(RunLevel& level, std::size_t line) {
  if (level.loopDepth >= kStackEntries) {
    SetError(kErrNestingTooDeep);
    return false;
  }
  level.loops[level.loopDepth++] = line;
  return true;
}

}  // namespace

void IfCommand(Statement& s) {
  const bool yes = Condition(s);
  if (HasError() || yes) return;
  SetTraceResult("Result: false");
  SkipToElseOrEnd(s);
}

void ElseCommand(Statement& s) { SkipToEnd(s); }

void ElsifCommand(Statement& s) {
  Runtime& rt = TheRuntime();
  if (!rt.elsifArmed) {
    SkipToEnd(s);
    return;
  }
  rt.elsifArmed = false;
  IfCommand(s);
}

void EndCommand(Statement&) {}
void RemCommand(Statement&) {}
void StopCommand(Statement&) { TheRuntime().stop = true; }

void GotoCommand(Statement& s) {
  const std::string name = RequiredArg(s.args);
  if (HasError()) return;
  if (auto line = TheRuntime().labels.Find(name)) s.counter = *line;
  else SetError(kErrLabelNotFound);
}

void GosubCommand(Statement& s) {
  const std::string name = RequiredArg(s.args);
  if (HasError()) return;
  const auto line = TheRuntime().labels.Find(name);
  if (!line) {
    SetError(kErrLabelNotFound);
    return;
  }
  RunLevel& level = s.level;
  // A full stack stops here, so the error is reported at the GOSUB rather than at the label.
  if (level.gosubDepth >= kStackEntries) {
    SetError(kErrNestingTooDeep);
    return;
  }
  level.gosub[level.gosubDepth++] = {s.counter, level.loopDepth};
  s.counter = *line;
}

void ExitCommand(Statement& s) {
  RunLevel& level = s.level;
  if (level.gosubDepth > 0) {
    const GosubEntry& back = level.gosub[--level.gosubDepth];
    s.counter = back.returnLine;
    level.loopDepth = back.loopDepth;
    return;
  }
  // The argument first: a label function called inside it ends a level of its own and clears the
  // finished flag as it returns, which would let this level run on.
  level.result = NextArg(s.args);
  TheRuntime().finished = true;
}

void RepeatCommand(Statement& s) { PushLoop(s.level, s.counter); }

void UntilCommand(Statement& s) {
  RunLevel& level = s.level;
  if (level.loopDepth == 0) {
    SetError(kErrUntilWithoutLoop);
    return;
  }
  const bool yes = Condition(s);
  if (HasError()) return;
  if (!yes) {
    s.counter = level.loops[level.loopDepth - 1];
    return;
  }
  SetTraceResult("Result: true");
  --level.loopDepth;
}

void WhileCommand(Statement& s) {
  const bool yes = Condition(s);
  if (yes) {
    PushLoop(s.level, s.counter);
    return;
  }
  if (HasError()) return;
  SetTraceResult("Result: false");
  SkipToWend(s);
}

// Back to the WHILE (or REPEAT) line itself, which runs again; the counter wraps to "one before
// line 0" when the loop starts the script, and the executor's step brings it back.
void WendCommand(Statement& s) {
  RunLevel& level = s.level;
  if (level.loopDepth == 0) {
    SetError(kErrWendWithoutLoop);
    return;
  }
  s.counter = level.loops[--level.loopDepth] - 1;
}

}  // namespace taluma
