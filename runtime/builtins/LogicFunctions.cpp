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
std::strong_ordering CompareTexts(const Operand& a, const Operand& b, ReadOption readOption) {
  if (std::int32_t i = 0, j = 0; QuickInt(a, i) && QuickInt(b, j)) return i <=> j;
  const auto x = FloatOf(a);
  const auto y = FloatOf(b);
  if (x && y) return *x < *y ? std::strong_ordering::less
                     : *x > *y ? std::strong_ordering::greater
                               : std::strong_ordering::equal;
  // Bytes compared unsigned, as char_traits<char> does.
  const int r = Upper(readOption()) != "EXACT" ? Upper(a.text).compare(Upper(b.text)) : a.text.compare(b.text);
  return r < 0 ? std::strong_ordering::less : r > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

std::strong_ordering Compare(ArgCursor& c) {
  const std::string a = NextFuncArg(c);
  const std::string b = NextFuncArg(c);
  return CompareTexts(Operand{a}, Operand{b}, [&c] { return NextFuncArg(c); });
}
// Two arguments only: reading a third finds none.
std::strong_ordering CompareTwo(const Operand* args) {
  return CompareTexts(args[0], args[1], [] { return std::string(); });
}

std::string EqualFunction(ArgCursor& c) { return YesNo(Compare(c) == 0); }
std::string GreaterFunction(ArgCursor& c) { return YesNo(Compare(c) > 0); }
std::string UnequalFunction(ArgCursor& c) { return YesNo(Compare(c) != 0); }
bool EqualTwo(const Operand* args) { return CompareTwo(args) == 0; }
bool GreaterTwo(const Operand* args) { return CompareTwo(args) > 0; }
bool UnequalTwo(const Operand* args) { return CompareTwo(args) != 0; }
// Two plain integers compare as numbers (CompareTexts).
bool EqualInts(std::int32_t x, std::int32_t y) { return x == y; }
bool GreaterInts(std::int32_t x, std::int32_t y) { return x > y; }
bool UnequalInts(std::int32_t x, std::int32_t y) { return x != y; }

bool Null(const Operand* args) { return args[0].text.empty(); }
constexpr FunctionHandler NullFunction = ReadArgsThen<1, TestText<Null>>;

std::string BothFunction(ArgCursor& c) {
  const bool a = !NextFuncArg(c).empty();
  const bool b = !NextFuncArg(c).empty();
  return YesNo(a && b);
}

// IntArgument of a plain integer sets the OK flag and gives it.
bool ZeroInt(std::int32_t x, std::int32_t) {
  Rt().okFlag = true;
  return x == 0;
}
bool Zero(const Operand* args) {
  if (std::int32_t x = 0; QuickInt(args[0], x)) return ZeroInt(x, 0);
  const std::int32_t v = IntArgument(args[0]);
  return Rt().okFlag && v == 0;
}
constexpr FunctionHandler ZeroFunction = ReadArgsThen<1, TestText<Zero>>;

std::string NumericFunction(ArgCursor& c) { return YesNo(ReadFloat(NextFuncArg(c)).has_value()); }

constexpr FunctionEntry kLogic[] = {
    {"BOTH", BothFunction},
    {"EQUAL", EqualFunction},
    {"GREATER", GreaterFunction},
    {"NOT", NullFunction},
    {"NULL", NullFunction},
    {"NUMERIC", NumericFunction},
    {"ZERO", ZeroFunction},
    {"UNEQUAL", UnequalFunction},
};
static_assert(FunctionRowsMatch(kLogic));

// Comparisons read their operands as text when either is no number; @zero reads its as a number only.
constexpr DirectFunction kLogicDirect[] = {
    {EqualFunction, 2, false, TestText<EqualTwo>, EqualTwo, nullptr, 0, nullptr, EqualInts},
    {GreaterFunction, 2, false, TestText<GreaterTwo>, GreaterTwo, nullptr, 0, nullptr, GreaterInts},
    {UnequalFunction, 2, false, TestText<UnequalTwo>, UnequalTwo, nullptr, 0, nullptr, UnequalInts},
    {NullFunction, 1, false, TestText<Null>, Null},
    {ZeroFunction, 1, false, TestText<Zero>, Zero, nullptr, 0b1, nullptr, ZeroInt},
};

}  // namespace

std::span<const FunctionEntry> LogicFunctions() { return kLogic; }
std::span<const DirectFunction> LogicDirectFunctions() { return kLogicDirect; }

}  // namespace taluma
