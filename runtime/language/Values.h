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
// The number of decimal digits of `magnitude`, four comparisons at a time.
inline std::size_t DigitCount(unsigned long long magnitude) {
  for (std::size_t n = 1;; n += 4, magnitude /= 10000) {
    if (magnitude < 10) return n;
    if (magnitude < 100) return n + 1;
    if (magnitude < 1000) return n + 2;
    if (magnitude < 10000) return n + 3;
  }
}
// The length of IntText(value). Inline: planned number functions count it for every result.
inline std::size_t IntTextLength(long long value) {
  if (value < 0) return 1 + DigitCount(0ull - static_cast<unsigned long long>(value));
  return DigitCount(static_cast<unsigned long long>(value));
}
// IntText(value) written into `out`, which keeps its buffer; `length` is IntTextLength(value), which
// a caller counting the text against a limit knows already.
void AssignIntText(std::string& out, long long value, std::size_t length);
inline void AssignIntText(std::string& out, long long value) { AssignIntText(out, value, IntTextLength(value)); }
// IntText(value) written backwards from `end`: IntTextLength(value) characters before it.
void WriteIntText(char* end, long long value);
// IntText(value) appended to `out`.
void AppendIntText(std::string& out, long long value);
// `to` := `text`, keeping its buffer: emptied, then appended, which costs less than a general
// assignment (functions' results are mostly short).
inline void SetText(std::string& to, std::string_view text) {
  to.clear();
  to.append(text.data(), text.size());
}
// Gives `to` the value in `from`: a long one changes buffers, so both keep their capacity; a short
// one is copied, which costs less than exchanging two short strings. `from` is left unspecified.
inline void HandOver(std::string& to, std::string& from) {
  if (from.size() > 64) {
    to.swap(from);
  } else {
    SetText(to, from);
  }
}

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
void UpperInPlace(std::string& text);
std::string Upper(std::string_view text);
// Case-blind (ASCII letters) comparisons and search over the texts as they are, without upper-cased
// copies: bytes compare unsigned after folding, as comparing upper-cased copies would.
bool EqualsNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
// Where `part` first occurs in `text` ignoring case; 0 for an empty part, npos when it does not.
std::size_t FindNoCase(std::string_view text, std::string_view part);

// Upper-cases a variable or element name, leaving the second byte of a two-byte global reference
// alone: it is a slot number, and upper-casing it would store into another slot.
void UpperName(std::string& name);

// Without control characters and blanks at either end.
std::string_view Trimmed(std::string_view text);


}  // namespace taluma
