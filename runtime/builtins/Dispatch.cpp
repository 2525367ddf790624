// The dispatch itself: the packed name strings, one index built from every family's table, and the
// fall-back to labels.
#include "builtins/Dispatch.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/DialogCommand.h"
#include "dialogs/DialogList.h"
#include "language/Errors.h"
#include "language/Events.h"
#include "language/Executor.h"
#include "language/LookupMemo.h"
#include "language/Prepared.h"
#include "language/Runtime.h"
#include "language/Values.h"
#include "language/Variables.h"

namespace taluma {
namespace {

bool Ok(const Operand*) { return Rt().okFlag; }
constexpr FunctionHandler OkFunction = ReadArgsThen<1, TestText<Ok>>;

constexpr FunctionEntry kCore[] = {
    {"EVENT", EventFunction},  // the next queued event
    {"ERROR", ErrorFunction},  // trapped error code and line
    {"OK", OkFunction},  // the OK flag
    {.word = "DLGTEXT", .handler = dialogs::DlgTextFunction, .flags = kNeedsDialog},
    {.word = "DLGPOS", .handler = dialogs::DlgPosFunction, .flags = kNeedsDialog},
    {.word = "FOCUS", .handler = dialogs::FocusFunction, .flags = kNeedsDialog},
};
static_assert(FunctionRowsMatch(kCore));

constexpr DirectFunction kCoreDirect[] = {{OkFunction, 1, false, TestText<Ok>, Ok}};

// The longest packed string decides how many positions a range can have.
constexpr std::size_t kMaxPosition = 100;
// No built-in name is longer; a longer name can only be a label.
constexpr std::size_t kMaxBuiltinName = 15;

using Index = std::array<std::array<const FunctionEntry*, kMaxPosition + 1>, 8>;

// Built once from the family tables; a call then costs one substring search and one array read.
const Index& FunctionIndex() {
  static const Index index = [] {
    Index built{};
    for (std::span<const FunctionEntry> family : FunctionFamilies())
      for (const FunctionEntry& f : family)
        built[FunctionRange(f.word[0])][f.position] = &f;
    return built;
  }();
  return index;
}

const FunctionEntry* SearchFunction(std::string_view upperName) {
  const std::size_t range = FunctionRange(upperName[0]);
  const std::size_t pos = FindKeyword(kFunctionNames[range], upperName);
  return pos == 0 ? nullptr : FunctionIndex()[range][pos];
}

const FunctionEntry* FindFunction(std::string_view upperName) {
  if (upperName.empty() || upperName.size() > kMaxBuiltinName) return nullptr;
  static LookupMemo<const FunctionEntry*, 64, kMaxBuiltinName> memo;
  return memo.Find(upperName, SearchFunction);
}

// The '(' of the call whose '@' is at `at`; a result past the line's next-to-last character means
// there is none.
std::size_t OpenOf(const std::string& line, std::size_t at) {
  std::size_t open = at + 2;
  while (open + 1 < line.size() && line[open] != '(') ++open;
  return open;
}

// The built-in function the name between `at` and `open` names, or nullptr. Upper-cased on the
// stack: a built-in call allocates nothing but its result.
const FunctionEntry* BuiltinNamed(const std::string& line, std::size_t at, std::size_t open) {
  const std::size_t nameLength = open - at - 1;
  if (nameLength > kMaxBuiltinName) return nullptr;
  char buffer[kMaxBuiltinName];
  for (std::size_t i = 0; i < nameLength; ++i) buffer[i] = UpperAscii(line[at + 1 + i]);
  return FindFunction(std::string_view(buffer, nameLength));
}

const DirectFunction* DirectFor(const FunctionEntry* entry) {
  static const std::array<std::span<const DirectFunction>, 5> families = {
      CoreDirectFunctions(), StringDirectFunctions(), LogicDirectFunctions(), NumberDirectFunctions(),
      ListDirectFunctions()};
  for (std::span<const DirectFunction> family : families)
    for (const DirectFunction& d : family)
      if (d.handler == entry->handler) return &d;
  return nullptr;
}

// A call of a direct function whose arguments are plain text, single references or such calls
// again, on a prepared line: its arguments are taken from the stored text without scanning it.
struct DirectPlan : CallPlan {
  struct Arg {
    enum class Kind : std::uint8_t { kLiteral, kReference, kCall };
    Kind kind = Kind::kLiteral;
    std::uint32_t at = 0, length = 0;  // the literal's text, or the reference's '%' and bytes
    Operand literal{};                 // a literal: its text in the stored line, and its number
    VariableRef reference;
    std::unique_ptr<DirectPlan> call;
    bool numeric = false;  // a call whose number is all the outer function reads of it
    std::string value;     // a call's result while the outer call runs
  };
  const DirectFunction* function = nullptr;
  std::uint32_t at = 0, end = 0;  // the '@', and just past the ')'
  std::size_t depth = 1;          // calls evaluated one inside the other, this one included
  bool leaf = true;               // no argument is a call
  bool ints = false;              // leaf, and the function has a form for plain integers
  std::vector<Arg> args;
  std::string result;  // the text of a whole argument or condition before it is handed over
};

constexpr std::size_t kMaxDirectArgs = 4;  // no direct function reads more

// Room for a planned call's operands, left unset: PlanArgs makes each one the function reads.
struct Operands {
  union {
    Operand items[kMaxDirectArgs];
  };
  Operands() {}
};

// A literal that reads as the same whole number whatever the settings: digits, or '-' and digits
// not starting with 0, short enough to fit.
Operand LiteralOperand(std::string_view text) {
  Operand a{text, false, 0};
  const std::size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
  if (digits == 0 || digits > 9 || (digits < text.size() && text[1] == '0')) return a;
  for (std::size_t i = text.size() - digits; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return a;
  a.whole = true;
  a.value = ReadInt(text);
  return a;
}

// Reads the call at `at` (its '(' at `open`) the way the scan would, or gives nullptr when it is
// not made of pieces that can be taken directly.
std::unique_ptr<DirectPlan> PlanCall(const PreparedLine& p, const std::string& line, std::size_t at,
                                     std::size_t open, const DirectFunction* function, bool outermost) {
  if ((function->plainOnly && !outermost) || function->arity > kMaxDirectArgs) return nullptr;
  auto plan = std::make_unique<DirectPlan>();
  plan->function = function;
  plan->at = static_cast<std::uint32_t>(at);
  // The line's last character is never scanned, but it may be the ')' that ends an argument.
  const std::size_t last = line.size() - 1;
  const auto ends = [&](std::size_t i) { return i <= last && (line[i] == ',' || line[i] == ')'); };
  std::size_t pos = open;
  for (std::size_t k = 0; k < function->arity; ++k) {
    if (line[pos] == ')') {  // fewer arguments than the function reads: the rest read empty
      plan->args.emplace_back();
      continue;
    }
    std::size_t start = pos + 1;
    while (start + 1 < line.size() && line[start] == ' ') ++start;
    // An argument may start on the last character only when it is empty: "()" closing the line.
    if (start > last || (start == last && line[start] != ')')) return nullptr;
    DirectPlan::Arg arg;
    std::size_t stop = std::min<std::size_t>(p.nextSpecial[start], last);
    if (ends(stop)) {
      arg.at = static_cast<std::uint32_t>(start);
      arg.length = static_cast<std::uint32_t>(stop - start);
      arg.literal = LiteralOperand(std::string_view(line).substr(start, stop - start));
    } else if (stop == start && line[start] == '%') {
      std::size_t bytes = 0;
      arg.reference = DecodeReference(line, start, bytes);
      stop = start + bytes;
      if (arg.reference.where == VariableRef::Where::kNone || !ends(stop)) return nullptr;
      arg.kind = DirectPlan::Arg::Kind::kReference;
      arg.at = static_cast<std::uint32_t>(start);
      arg.length = static_cast<std::uint32_t>(bytes);
    } else if (stop == start && line[start] == '@') {
      if (function->plainOnly) return nullptr;
      const std::size_t innerOpen = OpenOf(line, start);
      if (innerOpen + 1 >= line.size()) return nullptr;
      const FunctionEntry* entry = BuiltinNamed(line, start, innerOpen);
      const DirectFunction* inner = entry && !(entry->flags & kNeedsDialog) ? DirectFor(entry) : nullptr;
      if (!inner) return nullptr;
      arg.kind = DirectPlan::Arg::Kind::kCall;
      arg.call = PlanCall(p, line, start, innerOpen, inner, false);
      if (!arg.call) return nullptr;
      arg.numeric = inner->number && (function->numericArgs >> k & 1);
      plan->leaf = false;
      stop = arg.call->end;
      if (!ends(stop)) return nullptr;
      plan->depth = std::max(plan->depth, arg.call->depth + 1);
    } else {
      return nullptr;
    }
    plan->args.push_back(std::move(arg));
    pos = stop;
  }
  if (line[pos] != ')') return nullptr;  // more arguments than the function reads
  plan->end = static_cast<std::uint32_t>(pos + 1);
  plan->ints = plan->leaf && function->arity <= 2 && (function->intNumber || function->intTest);
  return plan;
}

void RunPlan(ArgCursor& c, DirectPlan& plan, std::string& out);
void PlanArgsWithCalls(ArgCursor& c, DirectPlan& plan, Operand* args);

// A reference argument: its value, with the number a function wrote there when it still holds it.
[[gnu::always_inline]] inline void ReferenceOperand(ArgCursor& c, const DirectPlan::Arg& arg, Operand* operand) {
  const std::string& value = ValueOf(arg.reference);
  CountReplacement(c, static_cast<long long>(value.size()) - static_cast<long long>(arg.length));
  std::int32_t number = 0;
  const bool whole = RememberedNumber(value, number);
  ::new (operand) Operand{value, whole, number};
}

// The arguments of a call with no call among them: literals and references only. Calls nothing, so
// it saves no registers.
[[gnu::noinline]] void LeafArgs(ArgCursor& c, const DirectPlan& plan, Operand* args) {
  Operand* operand = args;
  for (const DirectPlan::Arg& arg : plan.args) {
    if (arg.kind == DirectPlan::Arg::Kind::kLiteral) ::new (operand) Operand(arg.literal);
    else ReferenceOperand(c, arg, operand);
    ++operand;
  }
}

// Evaluates a planned call's arguments into `args` (made here), each counted against the line's
// limit as the scan counts it. A call read only as a number gives its number without its text.
[[gnu::always_inline]] inline void PlanArgs(ArgCursor& c, DirectPlan& plan, Operand* args) {
  if (plan.leaf) LeafArgs(c, plan, args);
  else PlanArgsWithCalls(c, plan, args);
}

// One argument of a plan with integer forms, made as LeafArgs makes it, and whether it is a plain
// integer: `value` then holds it.
[[gnu::always_inline]] inline bool IntArg(ArgCursor& c, const DirectPlan::Arg& arg, Operand* operand,
                                          std::int32_t& value) {
  if (arg.kind == DirectPlan::Arg::Kind::kLiteral) ::new (operand) Operand(arg.literal);
  else ReferenceOperand(c, arg, operand);
  return QuickInt(*operand, value);
}

// LeafArgs of a plan with integer forms (one or two arguments), inlined where the plan runs, and
// whether every argument is a plain integer: `values` then holds them.
[[gnu::always_inline]] inline bool IntArgs(ArgCursor& c, const DirectPlan& plan, Operand* args,
                                           std::int32_t (&values)[2]) {
  const bool first = IntArg(c, plan.args[0], &args[0], values[0]);
  if (plan.args.size() == 1) return first;
  return IntArg(c, plan.args[1], &args[1], values[1]) && first;
}

// A planned number or yes/no function on its evaluated arguments: its integer form when it has one
// and every argument is a plain integer, else its operand form.
template <typename IntForm, typename OperandForm>
[[gnu::always_inline]] inline auto CallPlanned(ArgCursor& c, DirectPlan& plan, IntForm intForm,
                                               OperandForm operandForm) {
  Operands args;
  if (std::int32_t values[2] = {0, 0}; plan.ints && intForm) {
    if (IntArgs(c, plan, args.items, values)) return intForm(values[0], values[1]);
  } else {
    PlanArgs(c, plan, args.items);
  }
  return operandForm(args.items);
}

// Evaluates a planned number function without making its text; `length` is the text's length.
// Inlined into its callers: it runs for every number handed over inside a loop.
[[gnu::always_inline]] inline NumberResult PlanNumber(ArgCursor& c, DirectPlan& plan, long long& length) {
  const NumberResult r = CallPlanned(c, plan, plan.function->intNumber, plan.function->number);
  length = r.ok ? static_cast<long long>(IntTextLength(r.value)) : 0;
  return r;
}

void PlanArgsWithCalls(ArgCursor& c, DirectPlan& plan, Operand* args) {
  Operand* operand = args;
  for (DirectPlan::Arg& arg : plan.args) {
    switch (arg.kind) {
      case DirectPlan::Arg::Kind::kLiteral: ::new (operand) Operand(arg.literal); break;
      case DirectPlan::Arg::Kind::kReference: ReferenceOperand(c, arg, operand); break;
      case DirectPlan::Arg::Kind::kCall: {
        const long long before = c.growth;
        long long length;
        if (arg.numeric) {
          const NumberResult r = PlanNumber(c, *arg.call, length);
          ::new (operand) Operand{{}, r.ok, r.value};
        } else {
          RunPlan(c, *arg.call, arg.value);
          length = static_cast<long long>(arg.value.size());
          ::new (operand) Operand{arg.value, false, 0};
        }
        CountReplacement(c, length - static_cast<long long>(arg.call->end - arg.call->at) - (c.growth - before));
        break;
      }
    }
    ++operand;
  }
}

// Evaluates a planned call into `out`. The caller counts the call's own replacement.
void RunPlan(ArgCursor& c, DirectPlan& plan, std::string& out) {
  Operands args;
  PlanArgs(c, plan, args.items);
  plan.function->core(args.items, out);
}

// Whether a planned call's text would be a true condition (not empty once trimmed), and its length.
[[gnu::always_inline]] inline bool TestPlan(ArgCursor& c, DirectPlan& plan, long long& length) {
  const DirectFunction& f = *plan.function;
  if (!f.test && !f.number) {
    std::string& text = plan.result;
    RunPlan(c, plan, text);
    length = static_cast<long long>(text.size());
    return !Trimmed(text).empty();
  }
  if (!f.test) return PlanNumber(c, plan, length).ok;
  const bool yes = CallPlanned(c, plan, f.intTest, f.test);
  length = yes ? 1 : 0;
  return yes;
}

// `plan` when it may be taken now: only while no error is set (some functions read on only while
// none is), and only where its nesting stays inside the limit; otherwise nullptr.
inline DirectPlan* Ready(DirectPlan* plan) {
  if (!plan || HasError() || Rt().callDepth + 1 + plan->depth > kMaxCallNesting) return nullptr;
  return plan;
}

// The plan of the call at `site`, when it has one and may take it now.
DirectPlan* ReadyPlan(const CallSite* site) {
  return Ready(site ? static_cast<DirectPlan*>(site->plan.get()) : nullptr);
}

}  // namespace

std::span<const FunctionEntry> CoreFunctions() { return kCore; }
std::span<const DirectFunction> CoreDirectFunctions() { return kCoreDirect; }

std::span<const std::span<const FunctionEntry>> FunctionFamilies() {
  static const std::array<std::span<const FunctionEntry>, 12> families = {
      CoreFunctions(),     StringFunctions(),  LogicFunctions(),   NumberFunctions(),
      DateTimeFunctions(), ListFunctions(),    RegistryFunctions(), WindowFunctions(),
      InteractionFunctions(), ProcessFunctions(), LibraryFunctions(), FileFunctions()};
  return families;
}

std::size_t EvaluateFunctionCall(ArgCursor& c, std::size_t at) {
  const std::string& line = c.Line();
  // A prepared line remembers where each built-in call's name ends and what it names.
  CallSite* site = CallSiteAt(c, at);
  if (DirectPlan* plan = ReadyPlan(site)) {
    std::string result;
    RunPlan(c, *plan, result);
    return ReplaceInLine(c, at, plan->end, result);
  }
  const FunctionEntry* builtin = site ? static_cast<const FunctionEntry*>(site->function) : nullptr;
  std::size_t open = builtin ? at + site->openAt : at + 2;
  if (!builtin) {
    open = OpenOf(line, at);
    if (open + 1 >= line.size()) {
      SetError(kErrNoParenthesis);
      return line.size();
    }
  }
  Runtime& rt = Rt();
  if (rt.callDepth >= kMaxCallNesting) throw ScriptFault("Function calls nested too deeply");
  ++rt.callDepth;
  struct Leave {
    ~Leave() { --Rt().callDepth; }
  } leave;

  const std::size_t nameLength = open - at - 1;
  if (!builtin) {
    builtin = BuiltinNamed(line, at, open);
    if (builtin && site) *site = {builtin, static_cast<std::uint32_t>(open - at)};
  }
  c.pos = open;

  // Planned on the first run, taken from the next one on.
  if (site && builtin && !site->planned) {
    site->planned = true;
    if (const DirectFunction* direct = !(builtin->flags & kNeedsDialog) ? DirectFor(builtin) : nullptr)
      site->plan = PlanCall(*c.prepared, line, at, open, direct, true);
  }

  std::string result;
  if (builtin) {
    if ((builtin->flags & kNeedsDialog) && !rt.dialogOpen) SetError(kErrNeedsDialog);
    else result = builtin->handler(c);
  } else if (CallExternalFunction(std::string_view(line).substr(at + 1, nameLength), c, result)) {
    // an extension's name hides a label of the same name
  } else if (auto label = rt.labels.Find(std::string_view(line).substr(at + 1, nameLength))) {
    result = CallUserFunction(*label, c);
  } else {
    SetError(kErrUnknownFunction);
  }
  // Through the closing ')'; arguments a function did not read stay in the line after its result.
  std::size_t end = std::min(c.pos, line.size());
  if (end < line.size() && line[end] == ')') ++end;
  return ReplaceInLine(c, at, end, result);
}

namespace {

// The plan of a call that is a whole command argument (the line or a ',' follows it) and may be
// taken now, or nullptr. The line's whole condition or value remembers its plan. Inlined: every
// planned condition and assigned call starts here.
[[gnu::always_inline]] inline DirectPlan* WholeArgumentPlan(ArgCursor& c, std::size_t at) {
  WholeCall& whole = c.prepared->whole;
  if (whole.plan && whole.at == at) return Ready(static_cast<DirectPlan*>(whole.plan));
  DirectPlan* plan = ReadyPlan(CallSiteAt(c, at));
  if (!plan || (plan->end < c.Line().size() && c.Line()[plan->end] != ',')) return nullptr;
  if (whole.state == WholeCall::State::kCall && whole.at == at) whole.plan = plan;
  return plan;
}

}  // namespace

std::size_t EvaluateWholeArgument(ArgCursor& c, std::size_t at, std::string& out) {
  DirectPlan* plan = WholeArgumentPlan(c, at);
  if (!plan) return std::string::npos;
  const long long before = c.growth;
  const long long span = static_cast<long long>(plan->end - plan->at);
  if (plan->function->number) {
    // Its length is known before its text is made: the text goes straight into `out`.
    long long length = 0;
    const NumberResult r = PlanNumber(c, *plan, length);
    CountReplacement(c, length - span - (c.growth - before));
    if (r.ok) {
      AssignIntText(out, r.value, static_cast<std::size_t>(length));
      RememberNumber(out, r.value);
    } else {
      out.clear();
    }
  } else {
    std::string& text = plan->result;
    RunPlan(c, *plan, text);
    CountReplacement(c, static_cast<long long>(text.size()) - span - (c.growth - before));
    HandOver(out, text);
  }
  return plan->end;
}

std::size_t EvaluateWholeCondition(ArgCursor& c, std::size_t at, bool& yes) {
  DirectPlan* plan = WholeArgumentPlan(c, at);
  if (!plan) return std::string::npos;
  const long long before = c.growth;
  long long length = 0;
  yes = TestPlan(c, *plan, length);
  CountReplacement(c, length - static_cast<long long>(plan->end - plan->at) - (c.growth - before));
  return plan->end;
}

}  // namespace taluma
