#pragma once
// Date-time numbers (days since 30 December 1899, the time of day as the fraction), their text forms
// and the format language of @datetime. The locale's formats and names come in through Settings, read
// at start-up by the platform side, so all of this stays free of Windows.

#include <optional>
#include <string>
#include <string_view>

#include "language/Settings.h"

namespace taluma {

// What a failed date, time or duration conversion reports.
inline constexpr const char* kInvalidDateTime = "Invalid date/time";
inline constexpr const char* kInvalidDaysTime = "Invalid Format DDHHMMSS";

struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 6;  // 0 = Sunday
};

// Nothing when the day does not exist or the year is outside 1..9999.
std::optional<double> EncodeDate(int year, int month, int day);
std::optional<double> EncodeTime(int hour, int minute, int second);
// Nothing outside the years 1..9999 (and for NaN).
std::optional<DateTimeParts> DecodeDateTime(double value);

// Date text in the order of the short date format; a two-number date is in `currentYear`.
std::optional<double> ParseDate(std::string_view text, const Settings& s, int currentYear);
// Hours[:minutes[:seconds]] with an optional AM/PM marker before or after; the time of day.
std::optional<double> ParseTime(std::string_view text, const Settings& s);
// Whole days, any non-digits, then a time text: a timer's duration in days.
std::optional<double> ParseDaysTime(std::string_view text, const Settings& s);
// A date text (it holds the date separator), then after a blank an optional time of day: an alarm's
// moment.
std::optional<double> ParseDateAndTime(std::string_view text, const Settings& s, int currentYear);

// The value in the format language; nothing when the value is no date of the years 1..9999.
std::optional<std::string> FormatDateTime(std::string_view format, double value, const Settings& s);

// A time format as the system writes it ("tt" for the AM/PM string) in the format language, and the
// short time format made from the long one by leaving out the seconds.
std::string TimeFormatFromSystem(std::string_view format);
std::string ShortTimeFromLong(std::string_view longFormat);

}  // namespace taluma
