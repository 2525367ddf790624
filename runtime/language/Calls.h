#pragma once
// What a built-in function is to the language: its handler, what it needs, and its form for plain
// integers. The families above this layer define the functions; the line compiler and the evaluator
// call them. Windows-free.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace taluma {

struct ArgCursor;

// Reads its own arguments from the cursor (resting on the '(') and returns its result.
using FunctionHandler = std::string (*)(ArgCursor&);

// What a function whose result is a whole number gives: the number, or nothing (an empty text).
struct NumberResult {
  bool ok;
  std::int32_t value;
};

// A function's form for plain integers: given every argument as a plain integer (optional '-' and one
// to nine digits, see PlainInt), `core` returns, and sets flags and errors, exactly what the handler
// would for those texts; arguments past `arity` are 0. A yes/no function gives value 1 or 0 (its text
// "1" or empty). The compiler takes it for a call of exactly `arity` arguments (0: the one empty
// argument of "()"), each a literal, a reference or such a call again. The handler of a function with
// an integer form reads its first `arity` arguments in order, stops early only once an error is set,
// and changes no flag between its reads (unless `noCallArgs`): the evaluator reads them for it when
// the form does not apply, and hands them over.
struct IntForm {
  using Core = NumberResult (*)(std::int32_t x, std::int32_t y);
  Core core = nullptr;
  std::uint8_t arity = 0;
  bool yesNo = false;
  // The handler sets the OK flag between its reads, where an argument's call would set it too: the
  // form is taken only when no argument is a call.
  bool noCallArgs = false;
};

// A function that only looks at the texts of its first `arity` arguments: `core` writes its result
// from them into `out` (which never holds an argument), exactly as its handler, which reads them as
// views and hands them over, would return it. Missing arguments are empty, as past a ')'. The compiler
// takes it for a call of at most `arity` arguments whose values nothing can change while they are
// read, and only while no error is set; with `noCallArgs` only when no argument is a call (the
// handler sets flags or errors between its reads).
using TextCore = void (*)(const std::string_view* args, std::string& out);
struct TextForm {
  TextCore core = nullptr;
  std::uint8_t arity = 0;
  bool noCallArgs = false;
};
inline constexpr std::size_t kMaxTextArgs = 3;

// Flags. kNeedsDialog: error 22 before the handler runs when no dialog is open. kCallsNative: the
// function runs native code that may write into a variable's text (its address was handed out), so
// no variable read for the same call may be held by reference.
inline constexpr unsigned kNeedsDialog = 1;
inline constexpr unsigned kCallsNative = 2;

// No built-in function's name is longer; a longer name can only be a label or an extension's.
inline constexpr std::size_t kMaxFunctionName = 15;

// A built-in function as the lookup gives it.
struct FunctionForms {
  FunctionHandler handler = nullptr;
  unsigned flags = 0;
  IntForm ints;
  TextForm text;
};

// A text that plainly is an integer: an optional '-' and one to nine decimal digits, which every
// integer reading takes the same way; false for anything else (blanks, '+', '$', longer numbers).
inline bool PlainInt(const char* p, std::size_t n, std::int32_t& value) {
  if (n == 0) return false;
  const bool negative = *p == '-';
  const char* end = p + n;
  p += negative;
  if (static_cast<std::size_t>(end - p) - 1 > 8) return false;  // one to nine digits
  std::uint32_t v = 0;
  do {
    const std::uint32_t digit = static_cast<unsigned char>(*p) - std::uint32_t{'0'};
    if (digit > 9) return false;
    v = v * 10 + digit;
  } while (++p != end);
  value = negative ? -static_cast<std::int32_t>(v) : static_cast<std::int32_t>(v);
  return true;
}

}  // namespace taluma
