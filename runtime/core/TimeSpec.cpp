/*
 * Turns date and time text into date-time numbers by walking an index through the text. The
 * parsers refuse leftover characters, check ranges and write the result only on success. The two
 * combined ones split the text, pass the parts on and add whole days to the day fraction.
 * Separators, field order and current year arrive in DateTextSettings, so only
 * CurrentDateTextSettings reads shared state.
 */
#include "TimeSpec.h"

#include <cmath>
#include <string>

#include "Platform.h"
#include "Settings.h"
#include "Values.h"

namespace taluma {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipBlanks(std::string_view t, std::size_t& i) {
  while (i < t.size() && t[i] == ' ') ++i;
}

// Up to 9 digits; false when there is none.
bool ReadNumber(std::string_view t, std::size_t& i, int& out, std::size_t* digits = nullptr) {
  const std::size_t start = i;
  // Nine digits stop at 999999999, which fits a 32-bit int, so neither the sum nor the cast can
  // overflow.
  long v = 0;
  while (i < t.size() && IsDigit(t[i]) && i - start < 9) v = v * 10 + (t[i++] - '0');
  if (digits) *digits = i - start;
  out = static_cast<int>(v);
  return i > start;
}

bool StartsWithNoCase(std::string_view t, std::string_view word) {
  if (t.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (UpperAscii(t[i]) != word[i]) return false;
  return true;
}

}  // namespace

DateTextSettings CurrentDateTextSettings() {
  const Settings& st = CurrentSettings();
  DateTextSettings s;
  s.dateSep = st.dateSep;
  s.timeSep = st.timeSep;
  // The first M, D or Y decides the order: "dd.MM.yyyy" gives 'D'. With none of them the default
  // 'M' stays.
  for (char c : st.shortDateFormat) {
    const char u = UpperAscii(c);
    if (u == 'M' || u == 'D' || u == 'Y') {
      s.order = u;
      break;
    }
  }
  if (st.centuryWindow > 0) s.centuryWindow = st.centuryWindow;
  // The year of today's date-time number: near enough by the mean year, then corrected.
  const double now = CurrentPlatform().Now();
  // The estimate can be a year off near 1 January, so the loops settle it: 0 first gives 1900, but
  // 1 January 1900 is day 2, so the year becomes 1899.
  int year = 1900 + static_cast<int>(now / 365.2425);
  while (year > 1 && EncodeDate(year, 1, 1) > now) --year;
  while (EncodeDate(year + 1, 1, 1) <= now) ++year;
  s.currentYear = year;
  return s;
}

double EncodeDate(int year, int month, int day) {
  long y = year, m = month;
  // Counting January and February as months 13 and 14 of the year before puts the leap day last,
  // so the month term needs no leap case. 1 January 1900 gives 2.
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  const long days = 365L * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + day - 693900L;
  return static_cast<double>(days);
}

bool ValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool ParseDateText(std::string_view t, const DateTextSettings& s, double& out) {
  std::size_t i = 0;
  SkipBlanks(t, i);
  int n[3] = {0, 0, 0};
  std::size_t digits[3] = {0, 0, 0};
  if (!ReadNumber(t, i, n[0], &digits[0]) || i >= t.size() || t[i] != s.dateSep) return false;
  ++i;
  if (!ReadNumber(t, i, n[1], &digits[1])) return false;
  int count = 2;
  // A separator with no digit after it is left for the check below, so "24.12." passes when the
  // separator is a dot.
  if (i < t.size() && t[i] == s.dateSep && i + 1 < t.size() && IsDigit(t[i + 1])) {
    ++i;
    ReadNumber(t, i, n[2], &digits[2]);
    count = 3;
  }
  if (i < t.size() && t[i] == s.dateSep) ++i;
  SkipBlanks(t, i);
  if (i != t.size()) return false;

  int year, month, day;
  std::size_t yearDigits = 4;
  if (count == 2) {
    year = s.currentYear;
    if (s.order == 'D') day = n[0], month = n[1];
    else month = n[0], day = n[1];
  } else if (s.order == 'D') {
    day = n[0], month = n[1], year = n[2], yearDigits = digits[2];
  } else if (s.order == 'Y') {
    year = n[0], month = n[1], day = n[2], yearDigits = digits[0];
  } else {
    month = n[0], day = n[1], year = n[2], yearDigits = digits[2];
  }
  // Goes by the digits written, not the value: with a window of 80, "79" becomes 2079 and "80"
  // 1980, while "0079" stays 79. Without a written year yearDigits stays 4, so the current year is
  // not shifted.
  if (yearDigits <= 2) year += year < s.centuryWindow ? 2000 : 1900;
  if (!ValidDate(year, month, day)) return false;
  out = EncodeDate(year, month, day);
  return true;
}

bool ParseTimeText(std::string_view t, const DateTextSettings& s, double& out) {
  std::size_t i = 0;
  int marker = 0;  // 1 AM, 2 PM
  auto readMarker = [&] {
    SkipBlanks(t, i);
    if (StartsWithNoCase(t.substr(i), "AM")) marker = 1;
    else if (StartsWithNoCase(t.substr(i), "PM")) marker = 2;
    else return;
    i += 2;
  };
  readMarker();
  SkipBlanks(t, i);
  int h = 0, m = 0, sec = 0;
  if (!ReadNumber(t, i, h)) return false;
  if (i < t.size() && t[i] == s.timeSep) {
    ++i;
    if (!ReadNumber(t, i, m)) return false;
    if (i < t.size() && t[i] == s.timeSep) {
      ++i;
      if (!ReadNumber(t, i, sec)) return false;
    }
  }
  // Looked for at the end only when none stood in front, so "AM 5 PM" fails on the leftover text.
  if (marker == 0) readMarker();
  SkipBlanks(t, i);
  if (i != t.size()) return false;
  if (marker != 0) {
    if (h < 1 || h > 12) return false;
    // 12 starts its half of the day: 12 AM becomes 0 and 12 PM becomes 12.
    if (h == 12) h = 0;
    if (marker == 2) h += 12;
  }
  if (h > 23 || m > 59 || sec > 59) return false;
  out = (h * 3600.0 + m * 60.0 + sec) / 86400.0;
  return true;
}

bool ParseDaysAndTime(std::string_view t, const DateTextSettings& s, double& out) {
  std::size_t i = 0;
  int days = 0;
  if (!ReadNumber(t, i, days)) return false;
  while (i < t.size() && !IsDigit(t[i])) ++i;
  double time = 0;
  // A time must follow, so "5" alone fails; "2 00:30:00" gives 2 + 1800/86400, about 2.0208.
  if (!ParseTimeText(t.substr(i), s, time)) return false;
  out = days + time;
  return true;
}

bool ParseDateAndTime(std::string_view t, const DateTextSettings& s, double& out) {
  std::size_t i = 0;
  SkipBlanks(t, i);
  const std::size_t blank = t.find(' ', i);
  const std::string_view datePart = t.substr(i, blank == std::string_view::npos ? std::string_view::npos : blank - i);
  double date = 0;
  if (datePart.find(s.dateSep) == std::string_view::npos || !ParseDateText(datePart, s, date)) return false;
  double time = 0;
  // A date alone, or with only blanks after it, means midnight.
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : Trimmed(t.substr(blank));
  if (!rest.empty() && !ParseTimeText(rest, s, time)) return false;
  out = date + time;
  return true;
}

}  // namespace taluma
