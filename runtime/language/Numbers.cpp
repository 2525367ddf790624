#include "language/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "language/Settings.h"

namespace taluma {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Drops trailing zeros of a fraction and a dangling point.
void TrimFraction(std::string& digits) {
  if (digits.find('.') == std::string::npos) return;
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
}

// Plain whole numbers of up to 15 digits, the common case, are exact in a double.
std::optional<double> PlainWhole(std::string_view text) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::uint64_t quick = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    quick = quick * 10 + static_cast<unsigned>(c - '0');
  }
  return static_cast<double>(quick);
}

}  // namespace

// Everything but plain whole numbers.
std::optional<double> ReadOtherFloat(std::string_view text, char decimalSep) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  // Checked by hand first: the C library's reading knows only '.', and accepts "inf", "nan" and
  // hexadecimal.
  char buffer[64];
  std::size_t n = 0, digits = 0;
  bool point = false;
  std::size_t i = b;
  if (i < e && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') buffer[n++] = '-';
    ++i;
  }
  for (; i < e && n < sizeof buffer - 8; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      ++digits;
      buffer[n++] = c;
    } else if (c == decimalSep && !point) {
      point = true;
      buffer[n++] = '.';
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  // Whole numbers of up to 15 digits are exact in a double: comparisons and loop counters take
  // this path and skip the general conversion.
  if (i == e && !point && digits <= 15) {
    double whole = 0;
    for (std::size_t k = buffer[0] == '-' ? 1 : 0; k < n; ++k) whole = whole * 10 + (buffer[k] - '0');
    return buffer[0] == '-' ? -whole : whole;
  }
  if (i < e && (text[i] == 'E' || text[i] == 'e')) {
    buffer[n++] = 'e';
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) buffer[n++] = text[i++];
    std::size_t expDigits = 0;
    for (; i < e && IsDigit(text[i]) && n < sizeof buffer - 1; ++i, ++expDigits) buffer[n++] = text[i];
    if (expDigits == 0) return std::nullopt;
  }
  if (i != e) return std::nullopt;
  // The C library's reading (correctly rounded on both sides; the program keeps the C locale): a
  // second reader of its own would cost the runtime tens of kilobytes. A value too small to be told
  // from zero is no number, as one too large is not.
  buffer[n] = '\0';
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(buffer, &end);
  if (end != buffer + n || !std::isfinite(value) || (errno == ERANGE && value == 0)) return std::nullopt;
  return value;
}

std::string FloatText(double value, char decimalSep) {
  if (value == 0) value = 0.0;  // no "-0"
  char buffer[64];
  const double magnitude = std::fabs(value);
  std::string out;
  if (magnitude != 0 && magnitude < 1e-4 && magnitude >= 1e-5) {
    // %g would switch to exponents here already; fifteen significant digits need 19 decimals.
    std::snprintf(buffer, sizeof buffer, "%.19f", value);
    out = buffer;
    TrimFraction(out);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    out = buffer;
    const std::size_t exp = out.find('e');
    if (exp != std::string::npos) {
      std::string mantissa = out.substr(0, exp);
      TrimFraction(mantissa);
      std::string_view rest = std::string_view(out).substr(exp + 1);
      const bool negative = rest[0] == '-';
      rest.remove_prefix(1);
      while (rest.size() > 1 && rest[0] == '0') rest.remove_prefix(1);
      out = mantissa + "E" + (negative ? "-" : "") + std::string(rest);
    } else {
      TrimFraction(out);
    }
  }
  if (decimalSep != '.')
    for (char& c : out)
      if (c == '.') c = decimalSep;
  return out;
}

std::optional<double> ReadFloat(std::string_view text, char decimalSep) {
  if (const auto whole = PlainWhole(text)) return whole;
  return ReadOtherFloat(text, decimalSep);
}

std::optional<double> ReadFloat(std::string_view text) {
  // Plain digits read the same whatever the separator, so the settings are consulted only after.
  if (const auto whole = PlainWhole(text)) return whole;
  return ReadOtherFloat(text, CurrentSettings().decimalSep);
}
std::string FloatText(double value) { return FloatText(value, CurrentSettings().decimalSep); }

}  // namespace taluma
