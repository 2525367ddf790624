/*
 * Converts calendar dates and times to day-count numbers and back, reads them from text and writes
 * them through a small format language. The parsers cut text into digit runs at the separators in
 * Settings, and EncodeDate and EncodeTime at the end of that path do the range checks. Formatting
 * goes the other way: DecodeDateTime splits the number into parts once, then a Formatter walks the
 * format string over them. A failure comes back as an empty optional, and no state is kept between
 * calls.
 */
#include "language/DateTime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace taluma {
namespace {

constexpr std::int64_t kDaysTo1970 = 25569;  // 30 Dec 1899 .. 1 Jan 1970
constexpr std::int64_t kFirstDay = -693593;  // 1 Jan 0001
constexpr std::int64_t kLastDay = 2958465;   // 31 Dec 9999
constexpr double kMsPerDay = 86400000.0;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last,
  // where it shifts no other month.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of a year that starts on 1 March: 1 March gives 0, and 1 April gives (153 + 2) / 5 = 31.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  // Division truncates toward zero, so a negative day count is moved down first: day -1 belongs to
  // era -1, not era 0.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing, so the last day of a leap year stays in it: day 1460
  // gives (1460 - 1) / 365 = 3, not 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // An empty prefix matches nothing, and through this EndsWithNoCase refuses an empty suffix as
  // well.
  if (prefix.empty() || text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view SkipBlanks(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// Up to nine digits at the front of `t`; their value and count.
bool TakeNumber(std::string_view& t, int& value, int& digits) {
  value = 0;
  digits = 0;
  while (!t.empty() && IsDigit(t.front())) {
    // A tenth digit fails the whole number, which keeps `value` within an int. The digits read so
    // far are already gone from `t` by then.
    if (digits == 9) return false;
    value = value * 10 + (t.front() - '0');
    ++digits;
    t.remove_prefix(1);
  }
  return digits > 0;
}

enum class DateOrder { MDY, DMY, YMD };

// The first m, d or y in the format decides, so "yyyy-MM-dd" gives YMD; a format with none of them
// counts as MDY.
DateOrder OrderOf(std::string_view shortFormat) {
  for (const char c : shortFormat) {
    const char l = Lower(c);
    if (l == 'm') return DateOrder::MDY;
    if (l == 'd') return DateOrder::DMY;
    if (l == 'y') return DateOrder::YMD;
  }
  return DateOrder::MDY;
}

// One and two-digit years fall in a 100-year window; 0 is the default window of 80.
int WindowedYear(int year, int digits, int centuryWindow) {
  // The digits typed decide, not the value: "99" becomes 1999 but "099" stays year 99. With the
  // default window 79 becomes 2079 and 80 becomes 1980.
  if (digits > 2) return year;
  const int threshold = centuryWindow == 0 ? 80 : centuryWindow;
  return year < threshold ? 2000 + year : 1900 + year;
}

std::string Padded(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

// Formats with nested formats (c, ddddd, t) one level deep: a locale format that names itself
// cannot recurse.
class Formatter {
 public:
  // Holds references only, so the parts and the settings must outlive the formatter.
  Formatter(const DateTimeParts& p, const Settings& s) : p_(p), s_(s) {}

  void Run(std::string_view f, int depth) {
    // Set by an hour specifier so that a following m or mm means minutes. Separators, quoted text
    // and plain characters leave it set, which is how "h:mm" works; the other specifiers clear it.
    // A nested format starts with its own flag.
    bool afterHour = false;
    std::size_t i = 0;
    while (i < f.size()) {
      const char c = f[i];
      const char l = Lower(c);
      // Length of the run of one letter in either case. Most cases cap it, and what is left over
      // is read as a new specifier: "hhh" is hh and then h.
      std::size_t run = 1;
      while (i + run < f.size() && Lower(f[i + run]) == l) ++run;
      switch (l) {
        case '"':
        case '\'': {
          const std::size_t close = f.find(c, i + 1);
          // Only the same quote character closes the text, so the other kind can stand inside it.
          // Without a closing quote the rest of the format is literal.
          const std::size_t end = close == std::string_view::npos ? f.size() : close;
          out_.append(f.substr(i + 1, end - i - 1));
          i = close == std::string_view::npos ? f.size() : close + 1;
          continue;
        }
        case 'c':
          Nested(s_.shortDateFormat, depth);
          // A value at exact midnight is written as a date alone.
          if (p_.hour || p_.minute || p_.second || p_.millisecond) {
            out_ += ' ';
            Nested(s_.dateNames.longTimeFormat, depth);
          }
          i += 1;
          afterHour = false;
          continue;
        case 'd':
          run = std::min<std::size_t>(run, 6);
          if (run <= 2) out_ += Padded(p_.day, static_cast<int>(run));
          else if (run == 3) out_ += s_.dateNames.shortDays[static_cast<std::size_t>(p_.dayOfWeek)];
          else if (run == 4) out_ += s_.dateNames.longDays[static_cast<std::size_t>(p_.dayOfWeek)];
          else if (run == 5) Nested(s_.shortDateFormat, depth);
          else Nested(s_.dateNames.longDateFormat, depth);
          i += run;
          afterHour = false;
          continue;
        case 'm':
          run = std::min<std::size_t>(run, 4);
          // Only m and mm can mean minutes; three or more letters give the month name even right
          // after an hour.
          if (run <= 2) out_ += Padded(afterHour ? p_.minute : p_.month, static_cast<int>(run));
          else if (run == 3) out_ += s_.dateNames.shortMonths[static_cast<std::size_t>(p_.month - 1)];
          else out_ += s_.dateNames.longMonths[static_cast<std::size_t>(p_.month - 1)];
          i += run;
          afterHour = false;
          continue;
        case 'y':
          out_ += run <= 2 ? Padded(p_.year % 100, 2) : Padded(p_.year, 4);
          i += run;
          afterHour = false;
          continue;
        case 'h': {
          run = std::min<std::size_t>(run, 2);
          int hour = p_.hour;
          // Looks ahead in this format string only, so a marker in an outer format does not switch
          // a nested one to 12 hours. Hour 0 is then written as 12 and 13 as 1.
          if (HasAmPmAfter(f.substr(i + run))) {
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          out_ += Padded(hour, static_cast<int>(run));
          i += run;
          afterHour = true;
          continue;
        }
        case 'n':
        case 's':
          run = std::min<std::size_t>(run, 2);
          out_ += Padded(l == 'n' ? p_.minute : p_.second, static_cast<int>(run));
          i += run;
          afterHour = false;
          continue;
        case 't':
          Nested(run >= 2 ? s_.dateNames.longTimeFormat : s_.dateNames.shortTimeFormat, depth);
          i += std::min<std::size_t>(run, 2);
          afterHour = false;
          continue;
        case 'a':
          // AmPm uses at least one character, so the loop always moves on.
          i += AmPm(f.substr(i));
          afterHour = false;
          continue;
        case '/':
          out_ += s_.dateSep;
          ++i;
          continue;
        case ':':
          out_ += s_.timeSep;
          ++i;
          continue;
        default:
          out_ += c;
          ++i;
          continue;
      }
    }
  }

  std::string Take() { return std::move(out_); }

 private:
  void Nested(std::string_view f, int depth) {
    // The caller's format runs at depth 0, so nested ones run at depths 1 and 2; a request below
    // that adds nothing, which ends a format that names itself.
    if (depth < 2) Run(f, depth + 1);
  }

  static bool HasAmPmAfter(std::string_view rest) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
      // Quoted text is literal, so a marker inside it does not count.
      if (rest[i] == '"' || rest[i] == '\'') {
        const std::size_t close = rest.find(rest[i], i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        continue;
      }
      const std::string_view r = rest.substr(i);
      if (StartsWithNoCase(r, "am/pm") || StartsWithNoCase(r, "a/p") || StartsWithNoCase(r, "ampm")) return true;
    }
    return false;
  }

  // An 'a' specifier at the front of `f`; returns how many characters it used.
  std::size_t AmPm(std::string_view f) {
    const bool pm = p_.hour >= 12;
    if (StartsWithNoCase(f, "am/pm")) {
      // Copied from the format itself, so the marker keeps its letter case: "AM/PM" gives "PM" and
      // "am/pm" gives "pm".
      out_.append(f.substr(pm ? 3 : 0, 2));
      return 5;
    }
    if (StartsWithNoCase(f, "a/p")) {
      out_ += f[pm ? 2 : 0];
      return 3;
    }
    if (StartsWithNoCase(f, "ampm")) {
      out_ += pm ? s_.dateNames.pmString : s_.dateNames.amString;
      return 4;
    }
    // Four letters must be tried before three, or "aaaa" would match as "aaa" with an a left over.
    if (StartsWithNoCase(f, "aaaa")) {
      out_ += s_.dateNames.longDays[static_cast<std::size_t>(p_.dayOfWeek)];
      return 4;
    }
    if (StartsWithNoCase(f, "aaa")) {
      out_ += s_.dateNames.shortDays[static_cast<std::size_t>(p_.dayOfWeek)];
      return 3;
    }
    out_ += f[0];
    return 1;
  }

  const DateTimeParts& p_;
  const Settings& s_;
  std::string out_;
};

}  // namespace

std::optional<double> EncodeDate(int year, int month, int day) {
  // The month test has to come before DaysInMonth, which indexes its table with the month
  // unchecked.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                             kDaysTo1970);
}

std::optional<double> EncodeTime(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

std::optional<DateTimeParts> DecodeDateTime(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = std::trunc(value);
  // Checked before the cast below, since converting a double too large for the integer type is
  // undefined.
  if (whole < static_cast<double>(kFirstDay) || whole > static_cast<double>(kLastDay)) return std::nullopt;
  const auto days = static_cast<std::int64_t>(whole);
  // Before 1899-12-30 the fraction still counts forward from midnight: -1.25 is 29 Dec, 06:00.
  auto ms = static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * kMsPerDay));
  // Rounding can reach a full day: a fraction of 0.999999999 gives 86400000 ms. It is held at
  // 23:59:59.999 instead of showing hour 24.
  if (ms >= static_cast<std::int64_t>(kMsPerDay)) ms = static_cast<std::int64_t>(kMsPerDay) - 1;
  DateTimeParts p;
  CivilFromDays(days - kDaysTo1970, p.year, p.month, p.day);
  // Day 0 was a Saturday, hence the 6. The added 7 keeps the remainder of a negative day from
  // going below zero: day -1 gives 12 % 7 = 5, a Friday.
  p.dayOfWeek = static_cast<int>(((days % 7) + 7 + 6) % 7);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.millisecond = static_cast<int>(ms % 1000);
  return p;
}

std::optional<double> ParseDate(std::string_view text, const Settings& s, int currentYear) {
  std::string_view t = SkipBlanks(text);
  int n[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    if (!TakeNumber(t, n[count], digits[count])) return std::nullopt;
    ++count;
    if (t.empty() || t.front() != s.dateSep) break;
    t.remove_prefix(1);
    if (t.empty()) break;  // a trailing separator
  }
  if (!SkipBlanks(t).empty() || count < 2) return std::nullopt;
  const DateOrder order = OrderOf(s.shortDateFormat);
  int year = currentYear, month = 0, day = 0;
  if (count == 2) {
    // With two numbers there is no year to place, so a YMD format reads them as month and day,
    // just like MDY.
    if (order == DateOrder::DMY) day = n[0], month = n[1];
    else month = n[0], day = n[1];
  } else if (order == DateOrder::MDY) {
    month = n[0], day = n[1], year = WindowedYear(n[2], digits[2], s.centuryWindow);
  } else if (order == DateOrder::DMY) {
    day = n[0], month = n[1], year = WindowedYear(n[2], digits[2], s.centuryWindow);
  } else {
    year = WindowedYear(n[0], digits[0], s.centuryWindow), month = n[1], day = n[2];
  }
  // The numbers are unchecked up to here; EncodeDate turns away a month 13 or a 31 April.
  return EncodeDate(year, month, day);
}

std::optional<double> ParseTime(std::string_view text, const Settings& s) {
  std::string_view t = SkipBlanks(text);
  int marker = 0;  // 1 AM, 2 PM
  // AM and PM strings alternate, so `k % 2 + 1` gives 1 for AM and 2 for PM. The locale's own come
  // first, and an empty one is passed over.
  const std::string_view markers[] = {s.dateNames.amString, s.dateNames.pmString, "AM", "PM"};
  for (int k = 0; k < 4 && marker == 0; ++k) {
    const std::string_view m = markers[k];
    if (m.empty()) continue;
    if (StartsWithNoCase(t, m)) {
      t.remove_prefix(m.size());
      marker = k % 2 + 1;
    } else if (EndsWithNoCase(t, m)) {
      t.remove_suffix(m.size());
      marker = k % 2 + 1;
    }
  }
  t = SkipBlanks(t);
  int part[3] = {0, 0, 0}, digits = 0;
  int count = 0;
  while (count < 3) {
    if (!TakeNumber(t, part[count], digits)) return std::nullopt;
    ++count;
    // A separator must be followed by another number: "12:" fails in the next TakeNumber, whereas
    // ParseDate accepts a trailing separator.
    if (t.empty() || t.front() != s.timeSep) break;
    t.remove_prefix(1);
  }
  if (!t.empty()) return std::nullopt;
  int hour = part[0];
  if (marker != 0) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // 12 AM is hour 0 and 12 PM is hour 12, so 12 drops to 0 before the afternoon's 12 is added.
    if (hour == 12) hour = 0;
    if (marker == 2) hour += 12;
  }
  return EncodeTime(hour, part[1], part[2]);
}

std::optional<double> ParseDaysTime(std::string_view text, const Settings& s) {
  std::string_view t = text;
  int days = 0, digits = 0;
  if (!TakeNumber(t, days, digits)) return std::nullopt;
  while (!t.empty() && !IsDigit(t.front())) t.remove_prefix(1);
  // A day count alone is refused; the time must follow, as in "1 12:00", which gives 1.5.
  if (t.empty()) return std::nullopt;
  const auto time = ParseTime(t, s);
  if (!time) return std::nullopt;
  return days + *time;
}

std::optional<double> ParseDateAndTime(std::string_view text, const Settings& s, int currentYear) {
  const std::string_view t = SkipBlanks(text);
  const std::size_t blank = t.find(' ');
  const std::string_view datePart = t.substr(0, blank);
  if (datePart.find(s.dateSep) == std::string_view::npos) return std::nullopt;
  const auto date = ParseDate(datePart, s, currentYear);
  if (!date) return std::nullopt;
  // `substr` throws when it starts beyond the end, so text without a blank is handled apart. A
  // date alone then stands for its midnight.
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : SkipBlanks(t.substr(blank));
  if (rest.empty()) return date;
  const auto time = ParseTime(rest, s);
  if (!time) return std::nullopt;
  return *date + *time;
}

std::optional<std::string> FormatDateTime(std::string_view format, double value, const Settings& s) {
  const auto parts = DecodeDateTime(value);
  if (!parts) return std::nullopt;
  Formatter f(*parts, s);
  f.Run(format, 0);
  return f.Take();
}

// In the format language a t asks for a whole nested time format, so each run of t becomes one
// "ampm": "h:mm tt" turns into "h:mm ampm".
std::string TimeFormatFromSystem(std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == 't') {
      while (i + 1 < format.size() && format[i + 1] == 't') ++i;
      out += "ampm";
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string ShortTimeFromLong(std::string_view longFormat) {
  std::string out(longFormat);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (Lower(out[i]) != 's') continue;
    std::size_t end = i;
    while (end < out.size() && Lower(out[end]) == 's') ++end;
    std::size_t begin = i;
    // The separator before the seconds goes with them.
    while (begin > 0 && !std::isalpha(static_cast<unsigned char>(out[begin - 1])) && out[begin - 1] != ' ') --begin;
    // Only the first run of s is cut, along with the separators before it but no blank: "h:mm:ss
    // ampm" loses three characters from index 4 and becomes "h:mm ampm".
    out.erase(begin, end - begin);
    break;
  }
  return out;
}

}  // namespace taluma
