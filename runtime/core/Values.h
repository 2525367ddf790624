#pragma once
// What every Taluma value is: a string of 8-bit characters. The helpers here read and write the
// conventions all commands and functions share. Windows-free.

#include <cstdint>
#include <string>
#include <string_view>

namespace taluma {

// What a text that is not an integer reads as. Callers turn it into an error or a default; the text
// "-2147483647" reads the same, and that is accepted.
inline constexpr std::int32_t kNotANumber = -2147483647;

// Optional leading blanks, optional sign, then decimal digits or '$' and hexadecimal digits; the empty
// text reads as 0; anything else (including overflow) is kNotANumber.
std::int32_t ReadInt(std::string_view text);
std::string IntText(long long value);

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
void UpperInPlace(std::string& text);
std::string Upper(std::string_view text);

// Upper-cases a variable or element name, leaving the second byte of a two-byte global reference
// alone: it is a slot number, and upper-casing it would store into another slot.
void UpperName(std::string& name);

// Without control characters and blanks at either end.
std::string_view Trimmed(std::string_view text);

// 1-based position of the first occurrence of `word` in a packed keyword string; 0 when it does not
// occur or is empty. A leading part of a keyword is found where that keyword starts, unless it occurs
// earlier inside another one: the tables depend on exactly this.
std::size_t FindKeyword(std::string_view packed, std::string_view word);

}  // namespace taluma
