#include "language/Executor.h"

#include <exception>

#include "language/Statement.h"
#include "language/Platform.h"
#include "language/Prepared.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma {
namespace {

CommandHandler NoCommand(std::string_view) { return nullptr; }
std::size_t NoFunction(ArgCursor& c, std::size_t) {
  SetError(kErrUnknownFunction);
  return c.Line().size();
}

void AppendTraceRecord(std::string record) {
  if (Rt().trace.file.empty()) return;
  record += "\r\n";
  Ui().AppendTrace(Rt().trace.file, record);
}

void WriteTraceRecord(const RunLevel& level) {
  const Runtime& rt = Rt();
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
  const Runtime& rt = Rt();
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

}  // namespace

BuiltinHooks detail::gBuiltins{NoCommand, NoFunction};
using detail::gBuiltins;

namespace {

// The word's handler, or a user-defined command, looked up now: extensions come and go while the
// script runs.
void RunCommandWord(Statement& s, const std::string& word) {
  if (CommandHandler handler = gBuiltins.findCommand(word)) {
    handler(s);
  } else if (auto label = Rt().labels.Find(word)) {
    CallUserCommand(*label, s.args);
  } else {
    SetError(kErrUnknownCommand);
  }
}

void ExecuteTextLine(const std::string& stored, std::size_t& counter, RunLevel& level) {
  ArgCursor& c = level.cursor;
  c.prepared = nullptr;
  c.edit.assign(stored);  // the copy keeps its capacity from line to line
  c.text = &c.edit;
  c.pos = 0;
  c.out = nullptr;
  c.growth = 0;  // the copy itself grows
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

// Runs a prepared line of a kind from kDynamic on, the cursor put past its command word.
[[gnu::always_inline]] inline void RunPrepared(PreparedLine* p, std::size_t& counter, RunLevel& level,
                                               const Runtime& rt) {
  ArgCursor& c = level.cursor;
  c.prepared = p;
  c.text = p->stored;  // read as stored, never rewritten
  c.pos = p->wordEnd;
  c.out = nullptr;
  c.growth = 0;
  c.room = static_cast<long long>(rt.maxLineLength) - static_cast<long long>(p->rawSize);
  c.spanGrowth = 0;
  // The prepared word outlives the statement: the cache is sized once per script.
  Statement s{c, p->word, level, counter};
  if (p->kind != PreparedLine::Kind::kDynamic) p->handler(s);
  else RunCommandWord(s, p->word);
}

// A line its prepared handler does not run: not prepared yet, looked up each time, read as text or
// nothing to run.
[[gnu::noinline]] void ExecuteOtherLine(const LineStore& lines, std::size_t& counter, RunLevel& level) {
  using Kind = PreparedLine::Kind;
  PreparedLine* p = PrepareAt(lines, counter);
  if (p && p->kind >= Kind::kDynamic) RunPrepared(p, counter, level, Rt());
  else if (!p || p->kind == Kind::kText) ExecuteTextLine(lines[counter], counter, level);
}

void ExecuteLine(const LineStore& lines, std::size_t& counter, RunLevel& level) {
  Runtime& rt = Rt();
  if (rt.trace.on) {
    rt.trace.lineNumber = counter + 1;
    rt.trace.text.assign(lines[counter]);
    rt.trace.result.clear();
  }
  // A line run before, of a kind its handler runs, costs one comparison more than the lookup.
  if (const detail::PreparedView& view = detail::gPreparedView; view.store == &lines) [[likely]] {
    PreparedLine* p = &view.lines[counter];
    if (p->kind > PreparedLine::Kind::kDynamic) [[likely]] {
      RunPrepared(p, counter, level, rt);
      return;
    }
  }
  ExecuteOtherLine(lines, counter, level);
}

// A user-defined call level: pushes its frame, runs, and always pops it again.
std::string RunNested(std::size_t line, VarFrame&& frame) {
  Runtime& rt = Rt();
  if (HasError()) return {};  // an argument failed: the body does not run
  rt.frames.push_back(std::move(frame));
  // The calling statement is traced after the call: its number, text and result must survive the
  // statements of the call, or its record would be lost.
  struct Restore {
    TraceState& trace;
    std::size_t lineNumber = trace.lineNumber;
    std::string text = std::move(trace.text);
    std::string result = std::move(trace.result);
    ~Restore() {
      trace.lineNumber = lineNumber;
      trace.text = std::move(text);
      trace.result = std::move(result);
      Rt().frames.pop_back();
    }
  } restore{rt.trace};
  std::size_t counter = line;
  std::string result;
  RunStatements(*rt.lines, counter, result);
  rt.finished = false;
  return result;
}

}  // namespace

void InstallBuiltinHooks(const BuiltinHooks& hooks) {
  gBuiltins.findCommand = hooks.findCommand ? hooks.findCommand : NoCommand;
  gBuiltins.evaluateCall = hooks.evaluateCall ? hooks.evaluateCall : NoFunction;
  gBuiltins.findTableCommand = hooks.findTableCommand;
  gBuiltins.evaluateWholeArgument = hooks.evaluateWholeArgument;
  gBuiltins.evaluateWholeCondition = hooks.evaluateWholeCondition;
  ResetPreparedLines();  // handlers remembered from the old tables may be gone
}

// Only these count as a statement of an error handler: the label line a trap lands on does not.
bool IsStatementLine(const std::string& line) { return !line.empty() && line[0] != ':' && line[0] != '\r'; }

void RunStatements(const LineStore& lines, std::size_t& counter, std::string& result) {
  Runtime& rt = Rt();
  rt.okFlag = true;
  RunLevel level;
  level.cursor.lines = &lines;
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
      PumpMessagesIfDue();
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
      if (rt.trace.on) WriteExceptionRecord(level, e.what());
      running = trapFault();
    } catch (...) {
      if (rt.trace.on) WriteExceptionRecord(level, "Unknown exception");
      running = trapFault();
    }
  }
  result = std::move(level.result);
}

void CallUserCommand(std::size_t line, ArgCursor& c) {
  if (Rt().frames.size() >= kMaxFrames) {
    SetError(kErrNestingTooDeep);
    return;
  }
  VarFrame frame;
  for (std::size_t k = 1; k <= 9 && c.pos < c.Line().size(); ++k) frame[k] = NextArg(c);
  RunNested(line, std::move(frame));
}

std::string CallUserFunction(std::size_t line, ArgCursor& c) {
  if (Rt().frames.size() >= kMaxFrames) {
    SetError(kErrNestingTooDeep);
    return {};
  }
  VarFrame frame;
  // Arguments past the 35th are still evaluated, but have nowhere to go.
  for (std::size_t k = 1; c.pos < c.Line().size() && c.Line()[c.pos] != ')' && !HasError(); ++k) {
    std::string arg = NextFuncArg(c);
    if (k <= kFrameSlots) frame[k] = std::move(arg);
  }
  return RunNested(line, std::move(frame));
}

}  // namespace taluma
