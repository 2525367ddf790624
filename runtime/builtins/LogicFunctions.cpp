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

// `readOption` gives the option argument; it is read only for text: after two numbers it stays in
// the line.
template <typename ReadOption>
std::strong_ordering CompareTexts(std::string_view a, std::string_view b, ReadOption readOption) {
  if (std::int32_t i = 0, j = 0; PlainIntArg(a, i) && PlainIntArg(b, j)) return i <=> j;
  const auto x = ReadFloat(a);
  const auto y = ReadFloat(b);
  if (x && y) return *x < *y ? std::strong_ordering::less
                     : *x > *y ? std::strong_ordering::greater
                               : std::strong_ordering::equal;
  // Bytes compared unsigned, as char_traits<char> does.
  const int r = !EqualsNoCase(readOption(), "EXACT") ? CompareNoCase(a, b) : a.compare(b);
  return r < 0 ? std::strong_ordering::less : r > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

std::strong_ordering Compare(ArgCursor& c) {
  std::string aText, bText;
  const std::string_view a = NextFuncArgView(c, aText);
  const std::string_view b = NextFuncArgView(c, bText);
  return CompareTexts(a, b, [&c] { return NextFuncArg(c); });
}

// Two arguments only (a call of at most two): reading a third finds none.
std::strong_ordering CompareTwo(const std::string_view* args) {
  return CompareTexts(args[0], args[1], [] { return std::string(); });
}
template <bool (*Holds)(std::strong_ordering)>
void CompareText(const std::string_view* args, std::string& out) {
  YesNoInto(out, Holds(CompareTwo(args)));
}
bool IsEqual(std::strong_ordering o) { return o == 0; }
bool IsGreater(std::strong_ordering o) { return o > 0; }
bool IsUnequal(std::strong_ordering o) { return o != 0; }

std::string EqualFunction(ArgCursor& c) { return YesNo(Compare(c) == 0); }
std::string GreaterFunction(ArgCursor& c) { return YesNo(Compare(c) > 0); }
std::string UnequalFunction(ArgCursor& c) { return YesNo(Compare(c) != 0); }
// Two plain integers compare as numbers (CompareTexts).
NumberResult EqualInts(std::int32_t x, std::int32_t y) { return {true, x == y}; }
NumberResult GreaterInts(std::int32_t x, std::int32_t y) { return {true, x > y}; }
NumberResult UnequalInts(std::int32_t x, std::int32_t y) { return {true, x != y}; }

bool Null(const std::string_view* args) { return args[0].empty(); }

std::string BothFunction(ArgCursor& c) {
  const bool a = !NextFuncArg(c).empty();
  const bool b = !NextFuncArg(c).empty();
  return YesNo(a && b);
}

// IntArgument of a plain integer sets the OK flag and gives it.
NumberResult ZeroInt(std::int32_t x, std::int32_t) {
  TheRuntime().okFlag = true;
  return {true, x == 0};
}
bool Zero(const std::string_view* args) {
  const std::int32_t v = IntArgument(args[0]);
  return TheRuntime().okFlag && v == 0;
}

std::string NumericFunction(ArgCursor& c) { return YesNo(ReadFloat(NextFuncArg(c)).has_value()); }

constexpr FunctionEntry kLogic[] = {
    {"BOTH", BothFunction},
    {.word = "EQUAL", .handler = EqualFunction, .ints = {EqualInts, 2, true}, .text = {CompareText<IsEqual>, 2}},
    {.word = "GREATER", .handler = GreaterFunction, .ints = {GreaterInts, 2, true}, .text = {CompareText<IsGreater>, 2}},
    TextRow<1, TestText<Null>>("NOT"),
    TextRow<1, TestText<Null>>("NULL"),
    {"NUMERIC", NumericFunction},
    TextRow<1, TestText<Zero>>("ZERO", {ZeroInt, 1, true}),
    {.word = "UNEQUAL", .handler = UnequalFunction, .ints = {UnequalInts, 2, true}, .text = {CompareText<IsUnequal>, 2}},
};
static_assert(FunctionRowsMatch(kLogic));

}  // namespace

std::span<const FunctionEntry> LogicFunctions() { return kLogic; }

}  // namespace taluma
