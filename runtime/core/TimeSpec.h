#pragma once
// Reading dates, times of day and timer durations from script text, as date-time numbers (days since
// 30 December 1899, the time of day as the fraction). Windows-free; the date-time functions share it.

#include <string_view>

namespace taluma {

struct DateTextSettings {
  char dateSep = '/';
  char timeSep = ':';
  char order = 'M';        // first field of the short date format: 'M', 'D' or 'Y'
  int centuryWindow = 80;  // two-digit years below it are 20yy, others 19yy
  int currentYear = 2000;  // for dates written without a year
};

// Settings from the interpreter's current date settings and the platform's clock.
DateTextSettings CurrentDateTextSettings();

double EncodeDate(int year, int month, int day);  // the caller checks the date exists
bool ValidDate(int year, int month, int day);

// number sep number [sep number], in the short date format's order; false when it is no valid date.
bool ParseDateText(std::string_view text, const DateTextSettings& s, double& out);
// [AM|PM] hours [sep minutes [sep seconds]] [AM|PM], as a fraction of a day.
bool ParseTimeText(std::string_view text, const DateTextSettings& s, double& out);
// Whole days, any non-digits, then a time text: the timers' durations ("2 00:30:00").
bool ParseDaysAndTime(std::string_view text, const DateTextSettings& s, double& out);
// A date text followed after a blank by a time of day; false when the text does not start with a date.
bool ParseDateAndTime(std::string_view text, const DateTextSettings& s, double& out);

}  // namespace taluma
