#include "language/Executor.h"

#include <exception>

#include "language/Compiled.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/Statement.h"
#include "language/Values.h"

namespace taluma {
namespace {

void AppendTraceRecord(std::string record) {
  if (TheRuntime().trace.file.empty()) return;
  record += "\r\n";
  Ui().AppendTrace(TheRuntime().trace.file, record);
}

// The calling statements' trace state, taken now by every call that started with tracing off: the
// trace is about to be read or changed (see TraceSave).
void TakeTraceSave(TraceSave& save) {
  TraceState& trace = TheRuntime().trace;
  save.taken = true;
  save.pending = false;
  save.text.swap(trace.text);
  trace.text.clear();
  save.result.swap(trace.result);
  trace.result.clear();
}
[[gnu::noinline]] void TakePendingTraceSaves() {
  Runtime& rt = TheRuntime();
  for (std::size_t d = 1; d <= rt.frames.size() && d < rt.traceSaves.size(); ++d)
    if (rt.traceSaves[d].pending) TakeTraceSave(rt.traceSaves[d]);
  rt.pendingTraceSaves = 0;
}

void WriteTraceRecord(const RunLevel& level) {
  const Runtime& rt = TheRuntime();
  if (rt.pendingTraceSaves) TakePendingTraceSaves();
  std::string record = IntText(static_cast<long long>(rt.trace.lineNumber));
  record += rt.okFlag ? "\tOK = true\t" : "\tOK = false\t";
  record += rt.trace.text;
  if (!rt.trace.result.empty()) {
    record += '\t';
    record += rt.trace.result;
  }
  if (rt.errorCode > 0) {
    record += "\tError code: ";
    record += IntText(rt.errorCode);
    if (!level.trapLabel.empty()) {
      record += "\tError trap: ";
      record += level.trapLabel;
    }
  }
  AppendTraceRecord(std::move(record));
}

void WriteExceptionRecord(const RunLevel& level, const char* message) {
  const Runtime& rt = TheRuntime();
  if (rt.pendingTraceSaves) TakePendingTraceSaves();
  std::string record = IntText(static_cast<long long>(rt.trace.lineNumber));
  record += rt.okFlag ? "\tOK: true\t" : "\tOK: false\t";
  record += rt.trace.text;
  record += "\tException = ";
  record += message;
  if (!level.trapLabel.empty()) {
    record += "\tError trap: ";
    record += level.trapLabel;
  }
  AppendTraceRecord(std::move(record));
}

// The word's handler, or a user-defined command, looked up now: extensions come and go while the
// script runs.
void RunCommandWord(Statement& s, const std::string& word) {
  const Hooks& hooks = TheRuntime().hooks;
  if (CommandHandler handler = hooks.findCommand ? hooks.findCommand(word) : nullptr) {
    handler(s);
  } else if (auto label = TheRuntime().labels.Find(word)) {
    CallUserCommand(*label, s.args);
  } else {
    SetError(kErrUnknownCommand);
  }
}

void ExecuteTextLine(const std::string& stored, std::size_t& counter, RunLevel& level) {
  ArgCursor& c = level.cursor;
  StartText(c, stored, TheRuntime().maxLineLength);
  if (stored.empty() || stored[0] == ':') return;

  std::size_t end = c.edit.find(' ');
  if (end == std::string::npos) end = c.edit.size();
  level.word.assign(c.edit, 0, end);
  c.pos = end;
  if (level.word.empty()) throw ScriptFault("Empty command word");
  if (level.word[0] == '\r') return;

  Statement s{c, level.word, level, counter};
  if (level.word[0] == '%') {
    UpperName(level.word);
    Assignment(s);
    return;
  }
  UpperInPlace(level.word);
  RunCommandWord(s, level.word);
}

// Runs a compiled line, the cursor put past its command word. The compiled word outlives the
// statement: the lines are sized once per script.
inline void RunCompiled(const CompiledLine& p, std::size_t& counter, RunLevel& level) {
  ArgCursor& c = level.cursor;
  StartCompiled(c, p);
  Statement s{c, p.word, level, counter};
  p.handler(s);
}

// Every line but one of a built-in command or an assignment compiled already: compiled now, run as
// text, looked up each time or nothing to run.
[[gnu::noinline]] void ExecuteOtherLine(const LineStore& lines, std::size_t& counter, RunLevel& level) {
  using Kind = CompiledLine::Kind;
  const CompiledLine* p = TheRuntime().compiled.At(lines, counter);
  if (!p || p->kind == Kind::kText) {
    ExecuteTextLine(lines[counter], counter, level);
  } else if (p->kind == Kind::kHandler) {
    RunCompiled(*p, counter, level);
  } else if (p->kind == Kind::kDynamic) {
    ArgCursor& c = level.cursor;
    StartCompiled(c, *p);
    Statement s{c, p->word, level, counter};
    RunCommandWord(s, p->word);
  }
}

[[gnu::noinline]] void StartTraceRecord(std::size_t counter, const std::string& stored) {
  Runtime& rt = TheRuntime();
  if (rt.pendingTraceSaves) TakePendingTraceSaves();
  rt.trace.lineNumber = counter + 1;
  rt.trace.text.assign(stored);
  rt.trace.result.clear();
}

inline void ExecuteLine(const LineStore& lines, std::size_t& counter, RunLevel& level) {
  Runtime& rt = TheRuntime();
  if (rt.trace.on) StartTraceRecord(counter, lines[counter]);
  if (const CompiledLine* p = rt.compiled.Ready(lines, counter)) [[likely]] {
    RunCompiled(*p, counter, level);
    return;
  }
  ExecuteOtherLine(lines, counter, level);
}

// Before a statement: the platform is asked to pump when the last statement reached windows,
// dialogs, timers or programs, and otherwise every few statements.
inline void PumpMessagesIfDue(Runtime& rt) {
  if (rt.pump.touched || --rt.pump.left == 0) AskPlatformToPump();
}

// The run level for the current call depth, its stacks emptied.
RunLevel& LevelForDepth(const LineStore& lines) {
  Runtime& rt = TheRuntime();
  const std::size_t depth = rt.frames.empty() ? 0 : rt.frames.size() - 1;
  while (rt.levels.size() <= depth) rt.levels.push_back(std::make_unique<RunLevel>());
  RunLevel& level = *rt.levels[depth];
  level.gosubDepth = 0;
  level.loopDepth = 0;
  level.trapLabel.clear();
  level.result.clear();
  level.cursor.lines = &lines;
  return level;
}

// A user-defined call level on its reserved frame, arguments read: enters the frame, runs, and
// always leaves it again. Returns EXIT's value.
std::string RunNested(std::size_t line, const FrameStack::Reserved& frame) {
  Runtime& rt = TheRuntime();
  if (HasError()) {  // an argument failed: the body does not run
    rt.frames.Unreserve();
    return {};
  }
  struct Leave {
    Runtime& rt;
    std::size_t caller;
    TraceSave& save;
    ~Leave() {
      if (save.taken) {
        rt.trace.lineNumber = save.lineNumber;
        rt.trace.text.swap(save.text);
        rt.trace.result.swap(save.result);
        save.taken = false;
      } else if (save.pending) {
        save.pending = false;
        --rt.pendingTraceSaves;
      }
      rt.frames.Leave(caller);
    }
  };
  const std::size_t caller = rt.frames.Enter(frame);
  Leave leave{rt, caller, rt.traceSaves[rt.frames.size()]};
  leave.save.lineNumber = rt.trace.lineNumber;
  if (rt.trace.on) {
    TakeTraceSave(leave.save);
  } else {
    leave.save.pending = true;
    ++rt.pendingTraceSaves;
  }
  std::size_t counter = line;
  std::string result;
  RunStatements(*rt.lines, counter, result);
  rt.finished = false;
  return result;
}

// Gives a reserved frame back when its call does not start (a fault while its arguments are read).
struct Reservation {
  bool kept = false;
  ~Reservation() {
    if (!kept) TheRuntime().frames.Unreserve();
  }
};

}  // namespace

// Only these count as a statement of an error handler: the label line a trap lands on does not.
bool IsStatementLine(const std::string& line) { return !line.empty() && line[0] != ':' && line[0] != '\r'; }

void RunStatements(const LineStore& lines, std::size_t& counter, std::string& result) {
  Runtime& rt = TheRuntime();
  rt.okFlag = true;
  RunLevel& level = LevelForDepth(lines);
  // Set when the trap has fired and no statement after its label has completed yet. An error in that
  // state is not trapped again: a handler that fails at once would otherwise run forever.
  bool handlerFresh = false;
  auto trapFault = [&] {
    rt.errorCode = kErrInternalFault;
    // A trap taking the fault resumes on the label line itself, which runs as a no-op.
    if (!level.trapLabel.empty() && !handlerFresh && ApplyErrorTrap(level, counter)) {
      handlerFresh = true;
      return true;
    }
    ++counter;  // past the failing statement, as after any error, so the final message names it
    return false;
  };
  const std::size_t lineCount = lines.size();  // the store never changes while a script runs
  bool running = counter < lineCount;
  while (running) {
    try {
      PumpMessagesIfDue(rt);
      const std::size_t at = counter;  // the counter may move
      ExecuteLine(lines, counter, level);
      if (rt.trace.on && rt.trace.lineNumber != rt.trace.lastTraced) {
        WriteTraceRecord(level);
        rt.trace.lastTraced = rt.trace.lineNumber;
      }
      if (rt.errorCode > 0) [[unlikely]] {
        if (!level.trapLabel.empty() && !handlerFresh) handlerFresh = ApplyErrorTrap(level, counter);
        ++counter;
        running = !(rt.finished || counter >= lineCount || rt.errorCode > 0 || rt.stop);
        continue;
      }
      if (handlerFresh && IsStatementLine(lines[at])) [[unlikely]] handlerFresh = false;
      ++counter;
      running = !(rt.finished || rt.stop) && counter < lineCount;
    } catch (const std::exception& e) {
      RestCursor(level.cursor);
      if (rt.trace.on) WriteExceptionRecord(level, e.what());
      running = trapFault();
    } catch (...) {
      RestCursor(level.cursor);
      if (rt.trace.on) WriteExceptionRecord(level, "Unknown exception");
      running = trapFault();
    }
  }
  result.swap(level.result);
}

void CallUserCommand(std::size_t line, ArgCursor& c) {
  Runtime& rt = TheRuntime();
  if (rt.frames.size() >= kMaxFrames) {
    SetError(kErrNestingTooDeep);
    return;
  }
  FrameStack::Reserved frame = rt.frames.Reserve();
  Reservation reservation;
  for (std::size_t k = 1; k <= 9 && c.pos < c.Line().size(); ++k) NextArgInto(c, frame.Slot(k));
  reservation.kept = true;
  RunNested(line, frame);
}

std::string CallUserFunction(std::size_t line, ArgCursor& c) {
  Runtime& rt = TheRuntime();
  if (rt.frames.size() >= kMaxFrames) {
    SetError(kErrNestingTooDeep);
    return {};
  }
  FrameStack::Reserved frame = rt.frames.Reserve();
  Reservation reservation;
  // Arguments past the 35th are still evaluated, but have nowhere to go.
  std::string spare;
  for (std::size_t k = 1; c.pos < c.Line().size() && c.Line()[c.pos] != ')' && !HasError(); ++k)
    NextFuncArgInto(c, k <= kFrameSlots ? frame.Slot(k) : spare);
  reservation.kept = true;
  return RunNested(line, frame);
}

}  // namespace taluma
