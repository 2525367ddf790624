// The dispatch itself: the packed name strings, one index built from every family's table, and the
// fall-back to labels.
#include "builtins/Dispatch.h"

#include <algorithm>

#include "dialogs/DialogCommand.h"
#include "dialogs/DialogList.h"
#include "language/Errors.h"
#include "language/Events.h"
#include "language/Executor.h"
#include "language/LookupMemo.h"
#include "language/Prepared.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma {
namespace {

std::string OkFunction(ArgCursor& c) {
  NextFuncArg(c);
  return Rt().okFlag ? "1" : "";
}

constexpr FunctionEntry kCore[] = {
    {"EVENT", 47, EventFunction},        // the next queued event
    {"ERROR", 55, ErrorFunction},        // trapped error code and line
    {"OK", 1, OkFunction},               // the OK flag
    {"DLGTEXT", 20, dialogs::DlgTextFunction, kNeedsDialog},
    {"DLGPOS", 38, dialogs::DlgPosFunction, kNeedsDialog},
    {"FOCUS", 71, dialogs::FocusFunction, kNeedsDialog},
};
static_assert(FunctionRowsMatch(kCore));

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

}  // namespace

std::span<const FunctionEntry> CoreFunctions() { return kCore; }

std::span<const std::span<const FunctionEntry>> FunctionFamilies() {
  static const std::array<std::span<const FunctionEntry>, 12> families = {
      CoreFunctions(),     StringFunctions(),  LogicFunctions(),   NumberFunctions(),
      DateTimeFunctions(), ListFunctions(),    RegistryFunctions(), WindowFunctions(),
      InteractionFunctions(), ProcessFunctions(), LibraryFunctions(), FileFunctions()};
  return families;
}

std::size_t EvaluateFunctionCall(ArgCursor& c, std::size_t at) {
  std::string& line = c.line;
  // A prepared line remembers where each built-in call's name ends and what it names.
  CallSite* site = CallSiteAt(c, at);
  const FunctionEntry* builtin = site ? static_cast<const FunctionEntry*>(site->function) : nullptr;
  std::size_t open = builtin ? at + site->openAt : at + 2;
  if (!builtin) {
    while (open + 1 < line.size() && line[open] != '(') ++open;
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

  // Upper-cased on the stack: a built-in call allocates nothing but its result.
  const std::size_t nameLength = open - at - 1;
  if (!builtin && nameLength <= kMaxBuiltinName) {
    char buffer[kMaxBuiltinName];
    for (std::size_t i = 0; i < nameLength; ++i) buffer[i] = UpperAscii(line[at + 1 + i]);
    builtin = FindFunction(std::string_view(buffer, nameLength));
    if (builtin && site) *site = {builtin, static_cast<std::uint32_t>(open - at)};
  }
  c.pos = open;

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

}  // namespace taluma
