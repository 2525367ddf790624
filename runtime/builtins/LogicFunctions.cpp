// Comparisons and yes/no tests. Two operands that both read as numbers compare as numbers; any
// other pair compares as text.
#include <compare>

#include "language/Runtime.h"
#include "language/Values.h"
#include "builtins/Dispatch.h"
#include "language/Numbers.h"

namespace taluma {
namespace {

std::string YesNo(bool yes) { return yes ? "1" : ""; }

std::strong_ordering Compare(ArgCursor& c) {
  std::string a = NextFuncArg(c);
  std::string b = NextFuncArg(c);
  const auto x = ReadFloat(a);
  const auto y = ReadFloat(b);
  // The option is read only for text: after two numbers it stays in the line.
  if (x && y) return *x < *y ? std::strong_ordering::less
                     : *x > *y ? std::strong_ordering::greater
                               : std::strong_ordering::equal;
  if (Upper(NextFuncArg(c)) != "EXACT") {
    UpperInPlace(a);
    UpperInPlace(b);
  }
  const int r = a.compare(b);  // bytes compared unsigned, as char_traits<char> does
  return r < 0 ? std::strong_ordering::less : r > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

std::string EqualFunction(ArgCursor& c) { return YesNo(Compare(c) == 0); }
std::string GreaterFunction(ArgCursor& c) { return YesNo(Compare(c) > 0); }
std::string UnequalFunction(ArgCursor& c) { return YesNo(Compare(c) != 0); }

std::string NullFunction(ArgCursor& c) { return YesNo(NextFuncArg(c).empty()); }

std::string BothFunction(ArgCursor& c) {
  const bool a = !NextFuncArg(c).empty();
  const bool b = !NextFuncArg(c).empty();
  return YesNo(a && b);
}

std::string ZeroFunction(ArgCursor& c) {
  const std::int32_t v = NextFuncInt(c);
  return YesNo(Rt().okFlag && v == 0);
}

std::string NumericFunction(ArgCursor& c) { return YesNo(ReadFloat(NextFuncArg(c)).has_value()); }

constexpr FunctionEntry kLogic[] = {
    {"BOTH", 34, BothFunction},
    {"EQUAL", 1, EqualFunction},
    {"GREATER", 1, GreaterFunction},
    {"NOT", 11, NullFunction},
    {"NULL", 14, NullFunction},
    {"NUMERIC", 18, NumericFunction},
    {"ZERO", 1, ZeroFunction},
    {"UNEQUAL", 82, UnequalFunction},
};
static_assert(FunctionRowsMatch(kLogic));

}  // namespace

std::span<const FunctionEntry> LogicFunctions() { return kLogic; }

}  // namespace taluma
