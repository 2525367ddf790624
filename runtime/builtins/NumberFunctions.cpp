// Integer arithmetic, the random draw and the floating functions. Integers wrap around like the
// 32-bit values they are; floating faults become errors 25 and 26, never infinities in the text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "loader/Random.h"
#include "language/Runtime.h"
#include "language/Settings.h"
#include "language/Values.h"
#include "builtins/Dispatch.h"
#include "language/Numbers.h"

namespace taluma {
namespace {

std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// An operand that must be an integer: empty or not a number is error 25.
std::optional<std::int32_t> IntOperand(std::string_view a) {
  const std::int32_t v = ReadInt(a);
  if (a.empty() || v == kNotANumber) return std::nullopt;
  return v;
}

// Two integers through `Op`; one it refuses (a division by 0) is error 25.
template <std::optional<std::int64_t> (*Op)(std::int64_t, std::int64_t)>
NumberResult IntPair(std::int32_t x, std::int32_t y) {
  const auto r = Op(x, y);
  if (!r) {
    SetError(kErrNumberConversion);
    return {false, 0};
  }
  return {true, Wrap(*r)};
}

template <std::optional<std::int64_t> (*Op)(std::int64_t, std::int64_t)>
NumberResult IntBinary(const std::string_view* args) {
  const auto a = IntOperand(args[0]);
  const auto b = IntOperand(args[1]);
  if (!a || !b) {
    SetError(kErrNumberConversion);
    return {false, 0};
  }
  return IntPair<Op>(*a, *b);
}

std::optional<std::int64_t> Minus(std::int64_t a, std::int64_t b) { return a - b; }
std::optional<std::int64_t> Times(std::int64_t a, std::int64_t b) { return a * b; }
// 64-bit operands: -2147483648 / -1 wraps instead of trapping.
std::optional<std::int64_t> Over(std::int64_t a, std::int64_t b) {
  if (b == 0) return std::nullopt;
  return a / b;
}
std::optional<std::int64_t> Remainder(std::int64_t a, std::int64_t b) {
  if (b == 0) return std::nullopt;
  return a % b;
}

// One more addend; false at an empty one, which ends the reading (what follows stays in the line).
// A non-number stops the adding but not the reading.
bool AddTo(std::int64_t& sum, std::string_view a) {
  if (a.empty()) return false;
  const std::int32_t v = ReadInt(a);
  if (v == kNotANumber) TheRuntime().okFlag = false;
  else if (TheRuntime().okFlag) sum = Wrap(sum + v);
  return true;
}

std::string SumFunction(ArgCursor& c) {
  std::int64_t sum = NextFuncInt(c);
  std::string text;
  while (c.Current() != ')' && !HasError()) {
    if (!AddTo(sum, NextFuncArgView(c, text))) break;
  }
  return IntText(sum);
}
// The handler on at most two addends with no call among them: nothing sets an error between its
// reads, and a missing second one reads as empty, which ends the adding.
void SumTwo(const std::string_view* args, std::string& out) {
  std::int64_t sum = IntArgument(args[0]);
  AddTo(sum, args[1]);
  AssignIntText(out, sum);
}
// Two plain addends: neither sets an error or a flag, so the second is always read.
NumberResult SumInts(std::int32_t x, std::int32_t y) {
  TheRuntime().okFlag = true;
  return {true, Wrap(std::int64_t{x} + y)};
}

// IntArgument of a plain integer sets the OK flag and gives it.
template <int Step>
NumberResult StepInt(std::int32_t x, std::int32_t) {
  TheRuntime().okFlag = true;
  return {true, Wrap(std::int64_t{x} + Step)};
}
template <int Step>
NumberResult StepBy(const std::string_view* args) {
  return {true, Wrap(std::int64_t{IntArgument(args[0])} + Step)};
}

std::string AbsFunction(ArgCursor& c) {
  std::string text = NextFuncArg(c);
  const std::int32_t v = ReadInt(text);
  if (text.empty() || v == kNotANumber) {
    SetError(kErrNumberConversion);
    return {};
  }
  // Written as it came, "007" and "+5" included; only a negative one is rewritten.
  return v >= 0 ? text : IntText(-std::int64_t{v});
}

std::string HexFunction(ArgCursor& c) {
  const auto value = static_cast<std::uint32_t>(NextFuncInt(c));
  const bool ok = TheRuntime().okFlag;
  const std::string digitsText = NextFuncArg(c);
  std::int32_t digits = digitsText.empty() ? 4 : ReadInt(digitsText);
  if (digits == kNotANumber || digits < 1) digits = 1;
  if (digits > 32) digits = 32;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%0*X", static_cast<int>(digits), value);
  TheRuntime().okFlag = ok;
  return buffer;
}

std::uint32_t DrawBelow(std::int64_t n) {
  const std::uint32_t d = ScriptRng().Next(n > 0 ? static_cast<std::uint32_t>(n) : 0u);
  return d;
}

std::string RandomFunction(ArgCursor& c) {
  const std::int32_t a = ReadInt(NextFuncArg(c));
  if (a == kNotANumber) {
    SetError(kErrFunctionArgMissing);
    return {};
  }
  const std::string bText = NextFuncArg(c);
  const std::int32_t b = ReadInt(bText);
  TheRuntime().okFlag = true;
  if (bText.empty() || b == kNotANumber) return IntText(DrawBelow(a));
  return IntText(Wrap(std::int64_t{a} + DrawBelow(std::int64_t{b} - a)));
}

// Floating: the operands convert or it is error 25.
std::optional<double> FloatOperand(ArgCursor& c) {
  const auto v = ReadFloat(NextFuncArg(c));
  if (!v) SetError(kErrNumberConversion);
  return v;
}

template <typename Op>
std::string FloatBinary(ArgCursor& c, Op op) {
  const auto a = FloatOperand(c);
  if (!a) return {};
  const auto b = FloatOperand(c);
  if (!b) return {};
  const double r = op(*a, *b);
  if (!std::isfinite(r)) {
    SetError(kErrNumberConversion);
    return {};
  }
  return FloatText(r);
}

std::string FaddFunction(ArgCursor& c) { return FloatBinary(c, [](double a, double b) { return a + b; }); }
std::string FsubFunction(ArgCursor& c) { return FloatBinary(c, [](double a, double b) { return a - b; }); }
std::string FmulFunction(ArgCursor& c) { return FloatBinary(c, [](double a, double b) { return a * b; }); }
std::string FdivFunction(ArgCursor& c) {
  // x / 0 is a fault even for 0 / 0, which would otherwise give NaN.
  return FloatBinary(c, [](double a, double b) { return b == 0 ? NAN : a / b; });
}

template <typename Op>
std::string FloatUnary(ArgCursor& c, Op op) {
  const auto x = FloatOperand(c);
  if (!x) return {};
  const double r = op(*x);
  if (!std::isfinite(r)) {
    SetError(kErrFloatingPoint);
    return {};
  }
  return FloatText(r);
}

std::string FlnFunction(ArgCursor& c) {
  return FloatUnary(c, [](double x) { return x > 0 ? std::log(x) : NAN; });
}
std::string FexpFunction(ArgCursor& c) { return FloatUnary(c, [](double x) { return std::exp(x); }); }
std::string FsqtFunction(ArgCursor& c) {
  return FloatUnary(c, [](double x) { return x >= 0 ? std::sqrt(x) : NAN; });
}
std::string FsinFunction(ArgCursor& c) { return FloatUnary(c, [](double x) { return std::sin(x); }); }
std::string FcosFunction(ArgCursor& c) { return FloatUnary(c, [](double x) { return std::cos(x); }); }
std::string FatnFunction(ArgCursor& c) { return FloatUnary(c, [](double x) { return std::atan(x); }); }
std::string FabsFunction(ArgCursor& c) { return FloatUnary(c, [](double x) { return std::fabs(x); }); }
std::string FintFunction(ArgCursor& c) { return FloatUnary(c, [](double x) { return std::trunc(x); }); }
std::string FracFunction(ArgCursor& c) {
  return FloatUnary(c, [](double x) { return x - std::trunc(x); });
}

// "width.decimals", each part optional, at most three digits: anything more is no format.
bool ValidFormatSpec(std::string_view spec) {
  std::size_t i = 0, width = 0, decimals = 0;
  for (; i < spec.size() && spec[i] >= '0' && spec[i] <= '9'; ++i) ++width;
  if (i < spec.size() && spec[i] == '.') {
    for (++i; i < spec.size() && spec[i] >= '0' && spec[i] <= '9'; ++i) ++decimals;
  }
  return i == spec.size() && width <= 3 && decimals <= 3;
}

std::string FormatFunction(ArgCursor& c) {
  const auto x = FloatOperand(c);
  if (!x) return {};
  const std::string spec = NextFuncArg(c);
  if (!ValidFormatSpec(spec)) {
    SetError(kErrBadFunctionArg);
    return {};
  }
  const std::string format = "%-" + spec + "f";
  const int n = std::snprintf(nullptr, 0, format.c_str(), *x);
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format.c_str(), *x);
  out.resize(static_cast<std::size_t>(n));
  out = std::string(Trimmed(out));
  const char sep = CurrentSettings().decimalSep;
  for (char& ch : out)
    if (ch == '.') ch = sep;
  return out;
}

constexpr FunctionEntry kNumbers[] = {
    {"ABS", AbsFunction},
    TextRow<2, NumberText<IntBinary<Over>>>("DIV", {IntPair<Over>, 2}),
    TextRow<2, NumberText<IntBinary<Minus>>>("DIFF", {IntPair<Minus>, 2}),
    {"FADD", FaddFunction},
    {"FSUB", FsubFunction},
    {"FMUL", FmulFunction},
    {"FDIV", FdivFunction},
    {"FLN", FlnFunction},
    {"FEXP", FexpFunction},
    {"FORMAT", FormatFunction},
    {"FSQT", FsqtFunction},
    {"FSIN", FsinFunction},
    {"FCOS", FcosFunction},
    {"FATN", FatnFunction},
    {"FABS", FabsFunction},
    {"FRAC", FracFunction},
    {"FINT", FintFunction},
    {"HEX", HexFunction},
    TextRow<2, NumberText<IntBinary<Remainder>>>("MOD", {IntPair<Remainder>, 2}),
    TextRow<1, NumberText<StepBy<-1>>>("PRED", {StepInt<-1>, 1}),
    TextRow<2, NumberText<IntBinary<Times>>>("PROD", {IntPair<Times>, 2}),
    {"RANDOM", RandomFunction},
    {.word = "SUM", .handler = SumFunction, .ints = {SumInts, 2, false, true}, .text = {SumTwo, 2, true}},
    TextRow<1, NumberText<StepBy<1>>>("SUCC", {StepInt<1>, 1}),
};
static_assert(FunctionRowsMatch(kNumbers));

}  // namespace

std::span<const FunctionEntry> NumberFunctions() { return kNumbers; }

}  // namespace taluma
