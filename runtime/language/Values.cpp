#include "language/Values.h"

#include <algorithm>

namespace taluma {

std::int32_t ReadInt(std::string_view text) {
  // Short plain decimals (counters, indexes) cannot overflow: read them in one pass.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t quick = 0;
    std::size_t k = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) quick = quick * 10 + (text[k] - '0');
    if (k == text.size()) return quick;
  }
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return text.empty() ? 0 : kNotANumber;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  }
  if (i == text.size()) return kNotANumber;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (hex && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else if (hex && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else return kNotANumber;
    value = value * (hex ? 16u : 10u) + digit;
    if (value > 0xFFFFFFFFull) return kNotANumber;
  }
  // Hexadecimal text may spell any 32-bit pattern ($FFFFFFFF is -1); decimal must fit the signed range.
  if (hex) {
    auto bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }
  if (negative ? value > 2147483648ull : value > 2147483647ull) return kNotANumber;
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                  : static_cast<std::int32_t>(value);
}

std::string IntText(long long value) {
  std::string out;
  AssignIntText(out, value);
  return out;
}

namespace {
// The rare case of a new length, kept out of the common path.
[[gnu::noinline]] void ResizeThenAssignIntText(std::string& out, long long value, std::size_t length) {
  out.resize(length);
  AssignIntText(out, value, length);
}

}  // namespace

// Digits two at a time.
void WriteIntText(char* end, long long value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char* p = end;
  while (magnitude > 0xFFFFFFFFu) {
    const auto pair = static_cast<std::size_t>(magnitude % 100) * 2;
    magnitude /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  auto rest = static_cast<std::uint32_t>(magnitude);  // what scripts count with: cheaper in 32 bits
  while (rest >= 100) {
    const auto pair = static_cast<std::size_t>(rest % 100) * 2;
    rest /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  if (rest >= 10) {
    *--p = kPairs[rest * 2 + 1];
    *--p = kPairs[rest * 2];
  } else {
    *--p = static_cast<char>('0' + rest);
  }
  if (value < 0) *--p = '-';
}

// Digits written straight into the string: a counter's text is made on every pass of a loop, and a
// copy through a buffer costs more than the digits. The length of a counter seldom changes, so the
// string is resized only when it does.
void AssignIntText(std::string& out, long long value, std::size_t length) {
  if (out.size() != length) return ResizeThenAssignIntText(out, value, length);
  WriteIntText(out.data() + length, value);
}

void AppendIntText(std::string& out, long long value) {
  char digits[24];
  char* end = digits + sizeof digits;
  const std::size_t length = IntTextLength(value);
  WriteIntText(end, value);
  out.append(end - length, length);
}

void UpperInPlace(std::string& text) {
  for (char& c : text) c = UpperAscii(c);
}

std::string Upper(std::string_view text) {
  std::string out(text);
  UpperInPlace(out);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto y = static_cast<unsigned char>(UpperAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::size_t FindNoCase(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  if (part.size() > text.size()) return std::string_view::npos;
  const char upper = UpperAscii(part[0]);
  const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper - 'A' + 'a') : upper;
  const std::size_t last = text.size() - part.size();
  for (std::size_t i = 0; i <= last; ++i) {
    // The first character found by the library's search where it has one case only.
    if (upper == lower) {
      i = text.find(upper, i);
      if (i == std::string_view::npos || i > last) return std::string_view::npos;
    } else if (text[i] != upper && text[i] != lower) {
      continue;
    }
    if (EqualsNoCase(text.substr(i + 1, part.size() - 1), part.substr(1))) return i;
  }
  return std::string_view::npos;
}

void UpperName(std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '%' && i + 2 < name.size()) {
      const auto b = static_cast<unsigned char>(name[i + 1]);
      if (b >= 192 && b <= 222) {
        i += 2;  // lead byte and slot byte stay as they are
        continue;
      }
    }
    name[i] = UpperAscii(name[i]);
  }
}

std::string_view Trimmed(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

}  // namespace taluma
