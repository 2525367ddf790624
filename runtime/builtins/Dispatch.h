#pragma once
// The @-function tables: the packed name strings, each family's rows, and the lookup the language's
// compiler and text path call. Windows-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "language/ArgCursor.h"
#include "language/Calls.h"
#include "language/Keywords.h"
#include "language/Numbers.h"
#include "language/Runtime.h"
#include "language/Values.h"

namespace taluma {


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
// the name. `ints` and `text` are the function's forms for plain integers and for texts, which the
// line compiler takes where they apply (language/Calls.h). Rows with more than the name and handler
// are written with designated initializers.
struct FunctionEntry {
  std::string_view word;
  FunctionHandler handler;
  unsigned flags = 0;  // kNeedsDialog, kCallsNative
  IntForm ints = {};
  TextForm text = {};
  std::size_t position = FunctionPosition(word);
};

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
// library offers `name`. `name` may view the line: it is copied before arguments are read.
bool CallExternalFunction(std::string_view name, ArgCursor& c, std::string& result);
// The built-in function an upper-cased name selects.
bool FindFunction(std::string_view upperName, FunctionForms& out);

// Handlers that only look at their arguments' texts read them as views (NextFuncArgView) and give
// them to a core that writes the result into `out`, which never holds an argument.
template <std::size_t N, TextCore Core>
std::string ViewArgsThen(ArgCursor& c) {
  std::array<std::string, N> scratch;
  std::array<std::string_view, N> args;
  for (std::size_t i = 0; i < N; ++i) args[i] = NextFuncArgView(c, scratch[i]);
  std::string out;
  Core(args.data(), out);
  return out;
}
// The row of such a function: its handler, and its core as its text form (Calls.h).
template <std::size_t N, TextCore Core>
constexpr FunctionEntry TextRow(std::string_view word, IntForm ints = {}) {
  return {.word = word, .handler = ViewArgsThen<N, Core>, .ints = ints, .text = {Core, static_cast<std::uint8_t>(N)}};
}

// The text of a number and of a yes/no answer.
inline void NumberInto(std::string& out, NumberResult r) {
  if (r.ok) AssignIntText(out, r.value);
  else out.clear();
}
inline void YesNoInto(std::string& out, bool yes) {
  out.clear();
  if (yes) out.push_back('1');
}
template <NumberResult (*Number)(const std::string_view* args)>
void NumberText(const std::string_view* args, std::string& out) {
  NumberInto(out, Number(args));
}
template <bool (*Test)(const std::string_view* args)>
void TestText(const std::string_view* args, std::string& out) {
  YesNoInto(out, Test(args));
}
// An argument that plainly is an integer (see PlainInt), as `value`.
inline bool PlainIntArg(std::string_view text, std::int32_t& value) { return PlainInt(text.data(), text.size(), value); }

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
