#pragma once
// What every Taluma value is: a string of 8-bit characters. The helpers here read and write the
// conventions all commands and functions share. Windows-free.

#include <cstdint>
#include <string>
#include <string_view>

#include "language/Keywords.h"

namespace taluma {

// What a text that is not an integer reads as. Callers turn it into an error or a default; the text
// "-2147483647" reads the same, and that is accepted.
inline constexpr std::int32_t kNotANumber = -2147483647;

// Optional leading blanks, optional sign, then decimal digits or '$' and hexadecimal digits; the empty
// text reads as 0; anything else (including overflow) is kNotANumber.
std::int32_t ReadInt(std::string_view text);
std::string IntText(long long value);
// The same written into `out`, which keeps its buffer.
void AssignIntText(std::string& out, long long value);

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
void UpperInPlace(std::string& text);
std::string Upper(std::string_view text);

// Upper-cases a variable or element name, leaving the second byte of a two-byte global reference
// alone: it is a slot number, and upper-casing it would store into another slot.
void UpperName(std::string& name);

// Without control characters and blanks at either end.
std::string_view Trimmed(std::string_view text);


}  // namespace taluma
