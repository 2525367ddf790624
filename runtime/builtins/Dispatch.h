#pragma once
// The @-function dispatcher: evaluates the call whose '@' is at `at` and splices its result into the
// line. Windows-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "language/ArgCursor.h"
#include "language/Keywords.h"
#include "language/Numbers.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma {

// Returns the index just past the inserted result. A call with no '(' before the line's last
// character sets error 8, leaves the line unchanged and returns the line's end.
std::size_t EvaluateFunctionCall(ArgCursor& c, std::size_t at);
// On a prepared line: evaluates the call at `at` into `out` when it is a whole command argument (the
// line or a ',' follows it) whose plan may be taken now, and returns where it ends; otherwise does
// nothing and returns std::string::npos. `out` is written only once the call has been evaluated and
// counted, so it may be a variable the call reads, and a fault leaves it as it was.
std::size_t EvaluateWholeArgument(ArgCursor& c, std::size_t at, std::string& out);
// The same for a condition: sets `yes` to whether the call's text, trimmed, would not be empty.
std::size_t EvaluateWholeCondition(ArgCursor& c, std::size_t at, bool& yes);

// A built-in function: reads its own arguments from the cursor (resting on the '(') and returns its
// result.
using FunctionHandler = std::string (*)(ArgCursor&);

// The eight packed name strings, by range of first letters.
inline constexpr std::array<std::string_view, 8> kFunctionNames = {
    "ASCHRASKCLICKCOUNTCRCURDIRALTCTRLBOTHCOLORDLGBINFILECMDLINECLIPBRDADDRBINARYADJUSTABS",
    "EQUALDIVDDEITEMDIFFDLGTEXTDATETIMEDIRDLGPOSENVEVENTESCERRORDDEMACEXPANDENCRYPT",
    "GREATERFILEFADDFSUBFMULFDIVFLNFEXPFORMATFILEDLGFSQTFSINFCOSFATNFONTDLGFOCUSFABSFILLFRACFINTFSEP",
    "INIREADINPUTITEMATCHLENMCINDEXHOTKEYHEXMOUSEPOSMSGBOXLOWERMODMOUSEDOWNLIBITEMSGPARAMSLFMUTEX",
    "OKNAMENEXTNOTNULLNUMERIC",
    "PREDPOSPRODQUERYREGREADRETCODEPATHRANDOMREGTYPEREGEXISTSPIPE",
    "SUMSUCCSUBSTRDELSTRINSYSINFOSHIFTABTEXTRIMSENDMSGSHORTNAMETIMERSELECTED",
    "ZEROUPPERWINEXISTSWINDIRWINPOSVOLINFOWINACTIVERINFOWINTEXTWINCLASSWINDOWINATPOINTUNEQUALVAL",
};
constexpr std::size_t FunctionRange(char firstUpper) {
  const auto c = static_cast<unsigned char>(firstUpper);
  if (c <= 'C') return 0;
  if (c <= 'E') return 1;
  if (c <= 'G') return 2;
  if (c <= 'M') return 3;
  if (c <= 'O') return 4;
  if (c <= 'R') return 5;
  if (c <= 'T') return 6;
  return 7;
}
inline const std::array<std::string_view, 8>& FunctionNameStrings() { return kFunctionNames; }

// Where a call of `upperName` is matched: its first occurrence in the string for its first letter.
// A name that is not there stops the compilation of the row that names it.
constexpr std::size_t FunctionPosition(std::string_view upperName) {
  const std::size_t position =
      upperName.empty() ? 0 : FindKeyword(kFunctionNames[FunctionRange(upperName[0])], upperName);
  if (position == 0) throw "function row: the name is not in the packed string for its first letter";
  return position;
}

// One row of a function family's table: the name and its handler; the position is worked out from
// the name. Rows with flags are written with designated initializers.
struct FunctionEntry {
  std::string_view word;
  FunctionHandler handler;
  unsigned flags = 0;
  std::size_t position = FunctionPosition(word);
};
// Row flag: error 22 before the handler runs when no dialog is open.
inline constexpr unsigned kNeedsDialog = 1;

// Each family table checks itself with this where it is defined: every row sits at its name's first
// occurrence, and no two rows share one (the second would be captured by the first). Rows of
// different families are held apart by the function tables' test.
template <std::size_t N>
constexpr bool FunctionRowsMatch(const FunctionEntry (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (FindKeyword(kFunctionNames[FunctionRange(rows[i].word[0])], rows[i].word) != rows[i].position) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (FunctionRange(rows[j].word[0]) == FunctionRange(rows[i].word[0]) && rows[j].position == rows[i].position)
        return false;
  }
  return true;
}

// Every family's table, for the test that holds them against the packed strings.
std::span<const std::span<const FunctionEntry>> FunctionFamilies();

// A function an extension library registered: reads its arguments and sets `result`. False when no
// library offers `name`. `name` views the line: copy it before reading arguments rewrites the line.
bool CallExternalFunction(std::string_view name, ArgCursor& c, std::string& result);

// One argument of a direct function: its text and, when it is already known, the number it reads
// as (a literal whole number is read once, when its call is planned).
struct Operand {
  std::string_view text;
  bool whole;  // `value` is what both ReadInt and ReadFloat give for `text`
  std::int32_t value;
};
// Up to nine plain digits, what counters and indexes hold, read inline; false for anything else.
inline bool QuickDigits(std::string_view text, std::int32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  std::int32_t v = 0;
  for (const char ch : text) {
    const auto digit = static_cast<unsigned>(ch - '0');
    if (digit > 9) return false;
    v = v * 10 + static_cast<std::int32_t>(digit);
  }
  value = v;
  return true;
}
// An operand that plainly is an integer (a whole number, or up to nine digits), as `value`; false
// when only the full reading can tell.
inline bool QuickInt(const Operand& a, std::int32_t& value) {
  if (a.whole) {
    value = a.value;
    return value != kNotANumber;
  }
  return QuickDigits(a.text, value);
}
// An empty argument (a whole number handed over without its text is not empty).
inline bool IsEmpty(const Operand& a) { return !a.whole && a.text.empty(); }
// What ReadInt and ReadFloat give for an operand.
inline std::int32_t IntOf(const Operand& a) {
  std::int32_t v = 0;
  if (a.whole) return a.value;
  return QuickDigits(a.text, v) ? v : ReadInt(a.text);
}
inline std::optional<double> FloatOf(const Operand& a) {
  std::int32_t v = 0;
  if (a.whole) return a.value;
  return QuickDigits(a.text, v) ? std::optional<double>(v) : ReadFloat(a.text);
}
// As IntArgument: the OK flag tells whether it was an integer.
inline std::int32_t IntArgument(const Operand& a) {
  std::int32_t v = 0;
  if (a.whole || QuickDigits(a.text, v)) {
    Rt().okFlag = true;
    return a.whole ? a.value : v;
  }
  return IntArgument(a.text);
}

// A built-in function that reads a fixed number of arguments, each as text and in order, whatever
// they hold: given exactly `arity` arguments, `core` returns (and sets flags and errors) what the
// handler would. A prepared line evaluates such a call from its arguments directly, and its handler
// is written over the same core. Missing arguments read as empty, as past a ')'.
// `plainOnly`: the handler sets or reads flags between its reads, so the call is taken directly
// only when it is the outermost one and every argument is plain text or a single reference.
// The result goes into `out`, which never holds an argument.
using DirectCore = void (*)(const Operand* args, std::string& out);
// What a function whose result is a whole number gives: the number, or nothing (an empty text).
struct NumberResult {
  bool ok;
  std::int32_t value;
};
using NumberCore = NumberResult (*)(const Operand* args);
// A yes/no function: true gives "1", false an empty text.
using TestCore = bool (*)(const Operand* args);
// The same functions when every argument is a plain integer (QuickInt gives it; the second is 0 for a
// function of one): what the operand forms do then, without their checks. A planned call of
// literals and references takes them.
using IntNumberCore = NumberResult (*)(std::int32_t x, std::int32_t y);
using IntTestCore = bool (*)(std::int32_t x, std::int32_t y);

struct DirectFunction {
  FunctionHandler handler;
  std::uint8_t arity;
  bool plainOnly;
  DirectCore core;
  // The same function for a caller that needs no text: a condition takes a yes/no function's answer,
  // and an argument read only as a number takes a number function's value.
  TestCore test = nullptr;
  NumberCore number = nullptr;
  // Bit k: argument k, when it is a whole number, is read only as that number, never as text.
  std::uint8_t numericArgs = 0;
  IntNumberCore intNumber = nullptr;  // with `number`, for one or two arguments
  IntTestCore intTest = nullptr;      // with `test`, for one or two arguments
};

// The text cores of number and yes/no functions.
template <NumberCore Number>
void NumberText(const Operand* args, std::string& out) {
  const NumberResult r = Number(args);
  if (r.ok) AssignIntText(out, r.value);
  else out.clear();
}
template <TestCore Test>
void TestText(const Operand* args, std::string& out) {
  const bool yes = Test(args);
  out.clear();
  if (yes) out.push_back('1');
}

// Reads `N` arguments and gives their texts to `Core`: the handler of a direct function.
template <std::size_t N, DirectCore Core>
std::string ReadArgsThen(ArgCursor& c) {
  std::array<std::string, N> texts;
  std::array<Operand, N> args;
  for (std::size_t i = 0; i < N; ++i) args[i] = Operand{texts[i] = NextFuncArg(c)};
  std::string out;
  Core(args.data(), out);
  return out;
}

// The direct functions of each family that has some.
std::span<const DirectFunction> CoreDirectFunctions();
std::span<const DirectFunction> StringDirectFunctions();
std::span<const DirectFunction> LogicDirectFunctions();
std::span<const DirectFunction> NumberDirectFunctions();
std::span<const DirectFunction> ListDirectFunctions();

// The family tables, one per file.
std::span<const FunctionEntry> CoreFunctions();
std::span<const FunctionEntry> StringFunctions();
std::span<const FunctionEntry> LogicFunctions();
std::span<const FunctionEntry> NumberFunctions();
std::span<const FunctionEntry> DateTimeFunctions();
std::span<const FunctionEntry> ListFunctions();
std::span<const FunctionEntry> RegistryFunctions();
std::span<const FunctionEntry> WindowFunctions();
std::span<const FunctionEntry> InteractionFunctions();
std::span<const FunctionEntry> ProcessFunctions();
std::span<const FunctionEntry> LibraryFunctions();
std::span<const FunctionEntry> FileFunctions();

}  // namespace taluma
