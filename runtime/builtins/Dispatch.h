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

// One row of a function family's table. The packed string is chosen by the name's first letter; the
// position is the name's first occurrence in it, which is what a call is matched by. `ints` is the
// function's form for plain integers, which the line compiler takes where it applies (Calls.h).
struct FunctionEntry {
  std::string_view word;
  std::size_t position;
  FunctionHandler handler;
  unsigned flags = 0;  // kNeedsDialog, kCallsNative
  IntForm ints = {};
  TextForm text = {};
};

// The eight packed name strings, by range of first letters.
inline constexpr std::array<std::string_view, 8> kFunctionNames = {
    "ASCHRASKCLICKCOUNTCRCURDIRALTCTRLBOTHCOLORDLGBINFILECMDLINECLIPBRDADDRBINARYADJUSTABS",
    "EQUALDIVDDEITEMDIFFDLGTEXTDATETIMEDIRDLGPOSENVEVENTESCERRORDDEMACEXPANDENCRYPT",
    "GREATERFILEFADDFSUBFMULFDIVFLNFEXPFORMATFILEDLGFSQTFSINFCOSFATNFONTDLGFOCUSFABSFILLFRACFINTFSEP",
    "INIREADINPUTITEMATCHLENMCINDEXHOTKEYHEXMOUSEPOSMSGBOXLOWERMODMOUSEDOWNLIBITEMSGPARAMSLF",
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

// Each family table checks itself with this where it is defined: every row's position is its name's
// first occurrence in the string for its first letter.
template <std::size_t N>
constexpr bool FunctionRowsMatch(const FunctionEntry (&rows)[N]) {
  for (const FunctionEntry& f : rows)
    if (FindKeyword(kFunctionNames[FunctionRange(f.word[0])], f.word) != f.position) return false;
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
constexpr FunctionEntry TextRow(std::string_view word, std::size_t position, IntForm ints = {}, bool noCallArgs = false) {
  return {word, position, ViewArgsThen<N, Core>, 0, ints, {Core, static_cast<std::uint8_t>(N), noCallArgs}};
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
