// Only the dispatch itself and the functions the language core needs; the function families fill
// the name tables.
#include "Dispatch.h"

#include <string_view>

#include "../core/Errors.h"
#include "../core/Executor.h"
#include "../core/Runtime.h"
#include "../core/Values.h"

namespace taluma {
namespace {

// The argument's text is dropped, but reading it moves the cursor to its end so the dispatcher can
// cut the call out. The flag is read afterwards, so a call inside the argument can still change
// it.
std::string OkFunction(ArgCursor& c) {
  NextFuncArg(c);
  return Rt().okFlag ? "1" : "";
}

struct FunctionEntry {
  std::string_view packed;
  std::size_t position;
  FunctionHandler handler;
};

constexpr std::string_view kDToE = "EQUALDIVDDEITEMDIFFDLGTEXTDATETIMEDIRDLGPOSENVEVENTESCERRORDDEMACEXPANDENCRYPT";
constexpr std::string_view kNToO = "OKNAMENEXTNOTNULLNUMERIC";

// Positions count from 1: ERROR starts at index 54 of kDToE, so its row holds 55. A name inserted
// earlier in the string shifts it.
constexpr FunctionEntry kFunctions[] = {
    {kDToE, 55, ErrorFunction},  // ERROR
    {kNToO, 1, OkFunction},      // OK
};

FunctionHandler FindFunction(std::string_view name) {
  const auto first = static_cast<unsigned char>(name[0]);
  std::string_view packed;
  if (first == 'D' || first == 'E') packed = kDToE;
  else if (first == 'N' || first == 'O') packed = kNToO;
  else return nullptr;
  const std::size_t pos = FindKeyword(packed, name);
  // Position 1 is OK in kNToO but EQUAL in kDToE, so the string has to match too.
  for (const FunctionEntry& f : kFunctions)
    if (f.packed == packed && f.position == pos) return f.handler;
  return nullptr;
}

}  // namespace

std::size_t EvaluateFunctionCall(ArgCursor& c, std::size_t at) {
  std::string& line = c.line;
  // Starting two past the '@' keeps the name at least one character long, as FindFunction's
  // name[0] needs.
  std::size_t open = at + 2;
  while (open + 1 < line.size() && line[open] != '(') ++open;
  if (open + 1 >= line.size()) {
    SetError(8);
    return line.size();
  }
  Runtime& rt = Rt();
  if (rt.callDepth >= kMaxCallNesting) throw ScriptFault("Function calls nested too deeply");
  ++rt.callDepth;
  // Restores the depth on every exit from here on, including a ScriptFault thrown by a nested
  // call.
  struct Leave {
    ~Leave() { --Rt().callDepth; }
  } leave;
  std::string name = line.substr(at + 1, open - at - 1);
  UpperInPlace(name);
  c.pos = open;

  std::string result;
  if (FunctionHandler handler = FindFunction(name)) {
    result = handler(c);
  } else if (auto label = rt.labels.Find(name)) {
    result = CallUserFunction(*label, c);
  } else {
    // The result stays empty and the cursor stays on the '(', so only the '@' and name are
    // removed.
    SetError(7);
  }
  // Through the closing ')'; arguments a function did not read stay in the line after its result.
  std::size_t end = std::min(c.pos, line.size());
  if (end < line.size() && line[end] == ')') ++end;
  return ReplaceInLine(c, at, end, result);
}

}  // namespace taluma
