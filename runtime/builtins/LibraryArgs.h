#pragma once
// How @LIB's arguments and result are written in a script and what reaches the library: type words,
// values and the integer slots they become. The one place that decides them. Windows-free.

#include <cstdint>
#include <string>
#include <string_view>

#include "language/LibraryPlatform.h"

namespace taluma {

enum class LibArgType { Str, Int, Nil, Bool, Dword, Other };

struct LibArg {
  LibArgType type = LibArgType::Other;
  std::string value;  // the text after the type word (all of it when the argument had none)
};

// "TYPE:value" (the type is everything up to the first ':', any case); an untyped argument is INT:
// when it reads as an integer, BOOL: when it is TRUE or FALSE, else STR:. An unknown type (the "C:"
// of a bare path) is Other and passes 0.
LibArg ParseLibArg(std::string_view arg);

// The slot an argument fills. A STR: argument passes the address of its own value's characters, so
// the LibArg must outlive the call. INT: is sign-extended to the full register (handles such as -1
// stay -1), DWORD: zero-extended; both take any 32-bit number, signed or not, and a non-number is 0.
std::uint64_t LibArgSlot(const LibArg& arg);

enum class LibResultType { Str, Int, Bool, None };
LibResultType ParseLibResultType(std::string_view word);

// The script's text for a returned register. INT: and BOOL: look only at the low 32 bits: a function
// declared to return a 32-bit value leaves the upper half undefined.
std::string LibResultText(LibResultType type, const NativeCallResult& result);

// LOADLIB's library name: the file name without folder and extension, upper-cased, at most 16
// characters. And the file it loads: the argument with its extension replaced by ".DLL".
std::string LibraryName(std::string_view arg);
std::string LibraryFile(std::string_view arg);

}  // namespace taluma
