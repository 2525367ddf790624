#include "language/Variables.h"

#include "language/ArgCursor.h"
#include "language/Executor.h"
#include "language/Prepared.h"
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

namespace {

// Past the blanks and '=' signs after an assignment's name; `sawEquals` tells whether one was there.
std::size_t PastEquals(const std::string& line, std::size_t pos, bool& sawEquals) {
  for (; pos < line.size() && (line[pos] == ' ' || line[pos] == '='); ++pos) sawEquals = sawEquals || line[pos] == '=';
  return pos;
}

// The variable a %-name stores to: kNone when the number it spells is outside the variables.
VariableRef NamedTarget(const std::string& name) {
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

// The slot of a target NamedTarget found.
std::string& SlotOf(VariableRef ref) {
  Runtime& rt = Rt();
  return ref.where == VariableRef::Where::kFrame ? rt.frames.back()[ref.index] : rt.globals[ref.index];
}

ElementAssigner elementAssigner = nullptr;

bool IsVariableName(const std::string& name) { return name.size() > 1 && name[0] == '%'; }

// The slot an upper-cased name stores to; nullptr when none: error 5 for a %-name outside the
// variables, and nothing for an element's name (AssignElement stores those).
std::string* VariableSlot(const std::string& name) {
  if (!IsVariableName(name)) return nullptr;
  const VariableRef target = NamedTarget(name);
  if (target.where != VariableRef::Where::kNone) return &SlotOf(target);
  SetError(kErrInvalidVariable);
  return nullptr;
}

// Reads an assignment's line once, as the general path would: after the blanks and '=' signs, the
// value is plain text, a call, or the variable itself followed by either (which can grow in place:
// neither plain text nor a call taken directly can change a variable).
ValueForm LearnValueForm(const PreparedLine& p, const std::string& name) {
  using Kind = ValueForm::Kind;
  const std::string& line = *p.stored;
  bool sawEquals = false;
  const std::size_t pos = PastEquals(line, p.wordEnd, sawEquals);
  ValueForm form;
  form.kind = Kind::kGeneral;
  if (!sawEquals || name.size() < 2 || name[0] != '%') return form;
  form.target = NamedTarget(name);
  if (form.target.where == VariableRef::Where::kNone) return form;
  form.at = static_cast<std::uint32_t>(pos);
  if (p.nextSpecial[pos] >= line.size()) {
    form.kind = Kind::kPlain;
  } else if (line[pos] == '@') {
    form.kind = Kind::kCall;
  } else if (line[pos] == '%') {
    std::size_t length = 0;
    if (!(DecodeReference(line, pos, length) == form.target)) return form;
    const std::size_t rest = pos + length;  // at most the line's end, where nextSpecial has its last entry
    form.at = static_cast<std::uint32_t>(rest);
    form.reference = static_cast<std::uint32_t>(length);
    if (p.nextSpecial[rest] >= line.size()) form.kind = Kind::kAppendPlain;
    else if (line[rest] == '@') form.kind = Kind::kAppendCall;
  }
  return form;
}

// With no dialog open an assignment to an element's name does nothing.
void AssignElement(const std::string& name, const std::string& value) {
  if (!Rt().dialogOpen) return;
  if (!elementAssigner || !elementAssigner(name, value)) SetError(kErrInvalidVariable);
}

void TraceAssigned(const std::string& value) {
  Runtime& rt = Rt();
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

void SetElementAssigner(ElementAssigner assigner) { elementAssigner = assigner; }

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

// %v = call: straight into the variable, since the call's value is handed over only once it is
// complete and a call taken directly never changes a variable. False, with nothing done, when the
// call's plan may not be taken now. Inline: the commonest assignment in a loop.
inline bool AssignCall(ArgCursor& c, const ValueForm& form) {
  std::string& slot = SlotOf(form.target);
  const BuiltinHooks& hooks = InstalledBuiltins();
  if (!hooks.evaluateWholeArgument || hooks.evaluateWholeArgument(c, form.at, slot) == std::string::npos) return false;
  TraceAssigned(slot);
  return true;
}

// %v = %v followed by plain text, appended in place; the reference counts as the scan meets it.
inline void AppendPlainText(ArgCursor& c, const ValueForm& form) {
  std::string& slot = SlotOf(form.target);
  const std::string& line = c.Line();
  CountReplacement(c, static_cast<long long>(slot.size()) - static_cast<long long>(form.reference));
  slot.append(line.data() + form.at, line.size() - form.at);
  TraceAssigned(slot);
}

// An assignment of a form learnt on an earlier run; false when the general path must read it (a
// call whose plan may not be taken now), with nothing done.
bool LearntAssignment(Statement& s, const ValueForm& form) {
  using Kind = ValueForm::Kind;
  ArgCursor& c = s.args;
  const std::string& line = c.Line();
  std::string& value = s.level.value;
  const BuiltinHooks& hooks = InstalledBuiltins();
  switch (form.kind) {
    case Kind::kPlain: {
      std::string& slot = SlotOf(form.target);
      slot.assign(line, form.at);
      TraceAssigned(slot);
      return true;
    }
    case Kind::kCall: return AssignCall(c, form);
    case Kind::kAppendPlain: AppendPlainText(c, form); return true;
    case Kind::kAppendCall: {
      std::string& slot = SlotOf(form.target);
      // The reference counts first, as the scan meets it; a call's own count follows.
      const long long growth = c.growth;
      const std::size_t replaced = c.replaced;
      CountReplacement(c, static_cast<long long>(slot.size()) - static_cast<long long>(form.reference));
      // A call followed by a ',' ends the value as well: what follows is not read.
      if (!hooks.evaluateWholeArgument || hooks.evaluateWholeArgument(c, form.at, value) == std::string::npos) {
        c.growth = growth;
        c.replaced = replaced;
        return false;
      }
      slot.append(value);
      TraceAssigned(slot);
      return true;
    }
    default: return false;
  }
}

// %v = value read by the argument reader: blanks and '=' may follow the name, and at least one '='
// must.
[[gnu::noinline]] void ReadAssignment(Statement& s) {
  ArgCursor& c = s.args;
  bool sawEquals = false;
  c.pos = PastEquals(c.Line(), c.pos, sawEquals);
  if (!sawEquals) {
    SetError(kErrNoEquals);
    return;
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

// A prepared assignment: its form learnt on the first run and taken from then on.
[[gnu::noinline]] void PreparedAssignment(Statement& s, PreparedLine& p) {
  if (p.value.kind == ValueForm::Kind::kUnknown) {
    p.value = LearnValueForm(p, s.word);
    const bool call = p.value.kind == ValueForm::Kind::kCall || p.value.kind == ValueForm::Kind::kAppendCall;
    p.whole = {call ? WholeCall::State::kCall : WholeCall::State::kNone, p.value.at};
  }
  if (!LearntAssignment(s, p.value)) ReadAssignment(s);
}

}  // namespace

// The commonest forms, one call assigned straight into the variable and plain text appended to it,
// are taken here; the others out of line, so this path saves no registers for them.
void Assignment(Statement& s) {
  PreparedLine* p = s.args.prepared;
  if (!p) {
    ReadAssignment(s);
    return;
  }
  const ValueForm& form = p->value;
  if (form.kind == ValueForm::Kind::kAppendPlain) AppendPlainText(s.args, form);
  else if (form.kind != ValueForm::Kind::kCall) PreparedAssignment(s, *p);
  else if (!AssignCall(s.args, form)) ReadAssignment(s);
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
  VarFrame& f = Rt().frames.back();
  for (std::size_t i = 1; i < 9; ++i) f[i] = std::move(f[i + 1]);
  f[9].clear();
}

}  // namespace taluma
