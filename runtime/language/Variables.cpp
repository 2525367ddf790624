#include "language/Variables.h"

#include "language/ArgCursor.h"
#include "language/Executor.h"
#include "language/Compiled.h"
#include "language/Evaluator.h"
#include "language/Statement.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
VariableRef DecodeReference(const std::string& line, std::size_t at, std::size_t& length) {
  using Where = VariableRef::Where;
  if (at + 1 >= line.size()) return {};
  const auto b = static_cast<unsigned char>(UpperAscii(line[at + 1]));
  length = 2;
  if (b == '0') return {Where::kProgramPath, 0};
  if (b >= '1' && b <= '9') return {Where::kFrame, static_cast<std::uint16_t>(b - '0')};
  if (b >= 'A' && b <= 'Z') return {Where::kFrame, static_cast<std::uint16_t>(b - 'A' + 10)};
  if (b >= 128 && b <= 191) return {Where::kGlobal, static_cast<std::uint16_t>(b - 128u)};
  if (b >= 192 && b <= 222 && at + 2 < line.size()) {
    length = 3;
    // Two-byte references spell slots 64 * b + c - 12352; any that fall outside the 256 globals
    // read as empty rather than outside the block.
    const long slot = 64L * b + static_cast<unsigned char>(line[at + 2]) - 12352L;
    if (slot < 0 || slot >= static_cast<long>(kGlobalSlots)) return {Where::kEmpty, 0};
    return {Where::kGlobal, static_cast<std::uint16_t>(slot)};
  }
  return {};
}

const std::string* ReferencedValue(const std::string& line, std::size_t at, std::size_t& length) {
  const VariableRef ref = DecodeReference(line, at, length);
  return ref.where == VariableRef::Where::kNone ? nullptr : &ValueOf(ref);
}

std::size_t PastEquals(const std::string& line, std::size_t pos, bool& sawEquals) {
  for (; pos < line.size() && (line[pos] == ' ' || line[pos] == '='); ++pos) sawEquals = sawEquals || line[pos] == '=';
  return pos;
}

VariableRef AssignTarget(const std::string& name) {
  const long b = static_cast<unsigned char>(name[1]);
  long s = b < 65 ? b - 48 : (b < 128 ? b - 55 : b - 92);
  if (s >= 100) {
    const long c = name.size() > 2 ? static_cast<unsigned char>(name[2]) : 0;
    s = 64 * s + c - 6428;
  }
  if (s <= 0 || s > 291) return {};
  if (s <= static_cast<long>(kFrameSlots)) return {VariableRef::Where::kFrame, static_cast<std::uint16_t>(s)};
  return {VariableRef::Where::kGlobal, static_cast<std::uint16_t>(s - 36)};
}

namespace {

bool IsVariableName(const std::string& name) { return name.size() > 1 && name[0] == '%'; }

// The slot an upper-cased name stores to; nullptr when none: error 5 for a %-name outside the
// variables, and nothing for an element's name (AssignElement stores those).
std::string* VariableSlot(const std::string& name) {
  if (!IsVariableName(name)) return nullptr;
  const VariableRef target = AssignTarget(name);
  if (target.where != VariableRef::Where::kNone) return &SlotOf(target);
  SetError(kErrInvalidVariable);
  return nullptr;
}

// With no dialog open an assignment to an element's name does nothing.
void AssignElement(const std::string& name, const std::string& value) {
  if (!TheRuntime().dialogOpen) return;
  const auto assign = TheRuntime().hooks.assignToElement;
  if (!assign || !assign(name, value)) SetError(kErrInvalidVariable);
}

void TraceAssigned(const std::string& value) {
  Runtime& rt = TheRuntime();
  if (!rt.trace.on) return;
  rt.trace.result = "Result: \"";
  rt.trace.result += value;
  rt.trace.result += '"';
}

}  // namespace

void AssignVariable(const std::string& name, const std::string& value) {
  if (std::string* slot = VariableSlot(name)) {
    *slot = value;
    TraceAssigned(*slot);
  } else if (!IsVariableName(name)) {
    AssignElement(name, value);
  }
}

std::string NextParseField(std::string& value, char sep) {
  std::size_t b = 0;
  while (b < value.size() && value[b] == ' ') ++b;
  value.erase(0, b);
  std::size_t from = 0;
  if (!value.empty() && value[0] == '"') {
    const std::size_t close = value.find('"', 1);
    from = close == std::string::npos ? value.size() : close + 1;
  }
  const std::size_t end = value.find(sep, from);
  std::string field(Trimmed(std::string_view(value).substr(0, end)));
  value.erase(0, end == std::string::npos ? value.size() : end + 1);
  if (!field.empty() && field[0] == '"') {
    field.erase(0, 1);
    const std::size_t q = field.find('"');
    if (q != std::string::npos) field.erase(q, 1);
  }
  return field;
}

namespace {

// %v = value read by the argument reader: blanks and '=' may follow the name, and at least one '='
// must (a compiled line knows it has one).
void ReadAssignment(Statement& s) {
  ArgCursor& c = s.args;
  if (!c.compiled) {
    bool sawEquals = false;
    c.pos = PastEquals(c.Line(), c.pos, sawEquals);
    if (!sawEquals) {
      SetError(kErrNoEquals);
      return;
    }
  }
  std::string& value = s.level.value;
  NextArgInto(c, value);
  if (std::string* slot = VariableSlot(s.word)) {
    HandOver(*slot, value);
    TraceAssigned(*slot);
  } else if (!IsVariableName(s.word)) {
    AssignElement(s.word, value);  // a word of "%" alone
  }
}

// A number written into a variable, remembered for the statements that read it back.
void Remembered(std::string& slot, std::int32_t value) {
  AssignIntText(slot, value);
  TheRuntime().numbers.Remember(slot, value);
}

// %v = call: the call's value, complete, goes straight into the variable (a number as digits).
void AssignCall(Statement& s, const CompiledLine& p) {
  ArgCursor& c = s.args;
  std::string& value = s.level.value;
  const CallOutcome o = EvalLoneCall(c, value);
  std::string& slot = SlotOf(p.target);
  if (o.kind == CallOutcome::Kind::kNumber) {
    if (!o.number.ok || (o.yesNo && o.number.value == 0)) slot.clear();
    else if (o.yesNo) slot.assign(1, '1');
    else Remembered(slot, o.number.value);
  } else {
    HandOver(slot, value);
  }
  TraceAssigned(slot);
}

// %v = %v followed by text that reads nothing it changes: appended in place. A fault on the way leaves
// the variable as it was, as on the text path, where it is assigned only once the value is complete.
void AppendInPlace(Statement& s, const CompiledLine& p) {
  ArgCursor& c = s.args;
  const CompiledArg& a = *c.next;
  std::string& slot = SlotOf(p.target);
  const std::size_t kept = slot.size();
  struct Undo {
    std::string& slot;
    std::size_t size;
    bool done = false;
    ~Undo() {
      if (!done) slot.resize(size);
    }
  } undo{slot, kept};
  CountGrowth(c, static_cast<long long>(kept) - static_cast<long long>(p.pieces[a.firstPiece].length));
  CompiledArg rest = a;
  ++rest.firstPiece;
  --rest.pieceCount;
  const std::size_t stop = EvalArg(c, rest, false, slot);
  undo.done = true;
  if (stop == kCompiledStop) {
    c.pos = a.next;
    ++c.next;
  } else {
    c.pos = stop < c.Line().size() ? stop + 1 : stop;
  }
  TraceAssigned(slot);
}

// %v = %v followed by one literal: appended in place (nothing can fail once the reference is counted).
void AppendText(Statement& s, const CompiledLine& p) {
  ArgCursor& c = s.args;
  const CompiledArg& a = *c.next;
  const Piece* pieces = p.pieces.data() + a.firstPiece;
  std::string& slot = SlotOf(p.target);
  CountGrowth(c, static_cast<long long>(slot.size()) - static_cast<long long>(pieces[0].length));
  c.budget.compiled -= pieces[1].quotes;
  slot.append(p.TextOf(pieces[1]));
  c.pos = a.next;
  ++c.next;
  TraceAssigned(slot);
}

// %v = text: the literal is the value.
void AssignText(Statement& s, const CompiledLine& p) {
  ArgCursor& c = s.args;
  const Piece& piece = p.pieces[c.next->firstPiece];
  c.budget.compiled -= piece.quotes;
  std::string& slot = SlotOf(p.target);
  slot.assign(p.TextOf(piece));
  c.pos = c.next->next;
  ++c.next;
  TraceAssigned(slot);
}

}  // namespace

void Assignment(Statement& s) {
  const CompiledLine* p = s.args.compiled;
  switch (p ? p->assign : AssignForm::kGeneral) {
    case AssignForm::kNoEquals: SetError(kErrNoEquals); return;
    case AssignForm::kText: AssignText(s, *p); return;
    case AssignForm::kCall: AssignCall(s, *p); return;
    case AssignForm::kAppend: AppendInPlace(s, *p); return;
    case AssignForm::kAppendText: AppendText(s, *p); return;
    default: ReadAssignment(s); return;
  }
}

void ParseCommand(Statement& s) {
  std::string names = RequiredArg(s.args);
  if (HasError()) return;
  UpperName(names);
  std::string value = NextArg(s.args);
  if (HasError()) return;
  const char sep = CurrentSettings().fieldSep;
  std::size_t from = 0;
  while (from <= names.size()) {
    std::size_t end = names.find(';', from);
    if (end == std::string::npos) end = names.size();
    const std::string field = NextParseField(value, sep);
    if (end > from) AssignVariable(names.substr(from, end - from), field);
    from = end + 1;
  }
}

void ShiftCommand(Statement&) {
  FrameStack& f = TheRuntime().frames;
  for (std::size_t i = 1; i < 9; ++i) f.Slot(i) = std::move(f.Slot(i + 1));
  f.Slot(9).clear();
}

}  // namespace taluma
