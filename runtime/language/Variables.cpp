#include "language/Variables.h"

#include "language/ArgCursor.h"
#include "language/Executor.h"
#include "language/Prepared.h"
#include "language/Statement.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"

namespace taluma {
namespace {

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

// Two-byte references spell slots 64 * b + c - 12352; any that fall outside the 256 globals read as
// empty rather than outside the block.
const std::string& GlobalSlot(long slot) {
  if (slot < 0 || slot >= static_cast<long>(kGlobalSlots)) return Empty();
  return Rt().globals[static_cast<std::size_t>(slot)];
}

}  // namespace

const std::string* ReferencedValue(const std::string& line, std::size_t at, std::size_t& length) {
  if (at + 1 >= line.size()) return nullptr;
  Runtime& rt = Rt();
  const auto b = static_cast<unsigned char>(UpperAscii(line[at + 1]));
  length = 2;
  if (b == '0') return &rt.program.path;
  if (b >= '1' && b <= '9') return &rt.frames.back()[b - '0'];
  if (b >= 'A' && b <= 'Z') return &rt.frames.back()[b - 'A' + 10];
  if (b >= 128 && b <= 191) return &rt.globals[b - 128u];
  if (b >= 192 && b <= 222 && at + 2 < line.size()) {
    length = 3;
    const auto c = static_cast<unsigned char>(line[at + 2]);
    return &GlobalSlot(64L * b + c - 12352L);
  }
  return nullptr;
}

namespace {

// The slot a %-name stores to, or nullptr: the number the name spells is outside the variables.
std::string* NamedSlot(const std::string& name) {
  Runtime& rt = Rt();
  const long b = static_cast<unsigned char>(name[1]);
  long s = b < 65 ? b - 48 : (b < 128 ? b - 55 : b - 92);
  if (s >= 100) {
    const long c = name.size() > 2 ? static_cast<unsigned char>(name[2]) : 0;
    s = 64 * s + c - 6428;
  }
  if (s <= 0 || s > 291) return nullptr;
  if (s <= static_cast<long>(kFrameSlots)) return &rt.frames.back()[static_cast<std::size_t>(s)];
  return &rt.globals[static_cast<std::size_t>(s - 36)];
}

// The slot an upper-cased name stores to; nullptr (with the error set where there is one) when none.
std::string* VariableSlot(const std::string& name) {
  if (name.size() > 1 && name[0] == '%') {
    std::string* slot = NamedSlot(name);
    if (!slot) SetError(kErrInvalidVariable);
    return slot;
  }
  // Element names: dialogs do not exist yet, so with none open the assignment does nothing.
  if (Rt().dialogOpen) SetError(kErrInvalidVariable);
  return nullptr;
}

// %v = %v<rest> on a prepared line, where the rest is plain text or a call taken directly (neither
// can change a variable): the value grows in place instead of being copied. The variable, or nullptr
// when the line is not of that form (nothing done).
std::string* AppendInPlace(Statement& s) {
  ArgCursor& c = s.args;
  const std::string& line = c.Line();
  if (!c.prepared || c.pos >= line.size() || s.word.size() < 2 || s.word[0] != '%') return nullptr;
  std::size_t start = c.pos;
  while (start + 1 < line.size() && line[start] == ' ') ++start;
  std::size_t length = 0;
  std::string* slot = line[start] == '%' ? NamedSlot(s.word) : nullptr;
  if (!slot || ReferencedValue(line, start, length) != slot) return nullptr;
  const std::size_t rest = start + length;  // at most the line's end, where nextSpecial has its last entry
  const bool plain = c.prepared->nextSpecial[rest] >= line.size();
  if (!plain && line[rest] != '@') return nullptr;
  if (plain) {
    CountReplacement(c, static_cast<long long>(slot->size()) - static_cast<long long>(length));
    slot->append(line, rest);
  } else {
    const BuiltinHooks& hooks = InstalledBuiltins();
    std::string& value = s.level.value;
    // The reference counts first, as the scan meets it; the call's own count follows.
    const long long growth = c.growth;
    const std::size_t replaced = c.replaced;
    CountReplacement(c, static_cast<long long>(slot->size()) - static_cast<long long>(length));
    // A call followed by a ',' ends the value as well: what follows is not read.
    const std::size_t end = hooks.evaluateWholeArgument ? hooks.evaluateWholeArgument(c, rest, value) : std::string::npos;
    if (end == std::string::npos) {  // nothing evaluated: the scan reads it all
      c.growth = growth;
      c.replaced = replaced;
      return nullptr;
    }
    slot->append(value);
  }
  return slot;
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

// %v = value: blanks and '=' may follow the name, and at least one '=' must.
void Assignment(Statement& s) {
  ArgCursor& c = s.args;
  bool sawEquals = false;
  const std::string& line = c.Line();
  while (c.pos < line.size() && (line[c.pos] == ' ' || line[c.pos] == '=')) {
    sawEquals = sawEquals || line[c.pos] == '=';
    ++c.pos;
  }
  if (!sawEquals) {
    SetError(kErrNoEquals);
    return;
  }
  if (std::string* slot = AppendInPlace(s)) {
    TraceAssigned(*slot);
    return;
  }
  std::string& value = s.level.value;
  NextArgInto(c, value);
  if (std::string* slot = VariableSlot(s.word)) {
    slot->swap(value);
    TraceAssigned(*slot);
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
  VarFrame& f = Rt().frames.back();
  for (std::size_t i = 1; i < 9; ++i) f[i] = std::move(f[i + 1]);
  f[9].clear();
}

}  // namespace taluma
