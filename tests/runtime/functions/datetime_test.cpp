// Date-time numbers, their conversions and the format language; @datetime through the executor.
#include <gtest/gtest.h>

#include "language/ClockPlatform.h"
#include "language/DateTime.h"
#include "FunctionCase.h"

namespace taluma::test {
namespace {

// Only the date pattern is set; the separator and the century window keep their defaults, so the
// cases below write day/month/year with '/'.
Settings DayMonthYear() {
  Settings s;
  s.shortDateFormat = "dd/MM/yyyy";
  return s;
}

TEST(DateTime, NumbersCountDaysFromTheEndOf1899) {
  struct Case {
    int y, m, d;
    double days;
  };
  // Day 0 is 30 Dec 1899, so 1 Jan 1900 is 2. 1900 has no 29 February, which makes 1 March 2 + 31
  // + 28 = 61. The rows for the years 1 and 9999 are the two ends of the range.
  const Case cases[] = {
      {1899, 12, 30, 0},     {1899, 12, 31, 1},      {1899, 12, 29, -1},    {1900, 1, 1, 2},
      {1900, 3, 1, 61},      {2003, 1, 1, 37622},    {2000, 2, 29, 36585},  {1, 1, 1, -693593},
      {9999, 12, 31, 2958465}, {2024, 2, 29, 45351},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    const auto p = DecodeDateTime(c.days);
    // Stops the test on an empty result, because the next line dereferences it.
    ASSERT_TRUE(p);
    // Folds the three fields into one number, 2003-01-01 becoming 20030101, so a single comparison
    // covers them all.
    EXPECT_EQ(p->year * 10000 + p->month * 100 + p->day, c.y * 10000 + c.m * 100 + c.d) << c.days;
  }
  // 1900 divides by 100 but not by 400, so its 29 February has to be refused; the years 0 and
  // 10000 lie just outside the range.
  for (const auto& bad : {std::array{1900, 2, 29}, std::array{2023, 2, 29}, std::array{2023, 13, 1},
                          std::array{0, 1, 1}, std::array{10000, 1, 1}, std::array{2023, 4, 31}})
    EXPECT_FALSE(EncodeDate(bad[0], bad[1], bad[2])) << bad[0] << "-" << bad[1] << "-" << bad[2];
  // One day past either end: 2958465 is the last valid number and -693593 the first.
  EXPECT_FALSE(DecodeDateTime(2958466));
  EXPECT_FALSE(DecodeDateTime(-693594));
  EXPECT_EQ(DecodeDateTime(0)->dayOfWeek, 6);      // a Saturday
  EXPECT_EQ(DecodeDateTime(37622)->dayOfWeek, 3);  // 1 Jan 2003, a Wednesday
  // Before the start the fraction still runs forward: -1.25 is 29 Dec 1899, 06:00.
  const auto before = DecodeDateTime(-1.25);
  // The whole part is cut towards zero and picks the day, -1 being 29 Dec; the size of the
  // fraction is the time, 0.25 * 24 = 6 hours. Rounding down instead would give 28 Dec, 18:00.
  EXPECT_EQ(before->day, 29);
  EXPECT_EQ(before->hour, 6);
}

// The last argument of ParseDate stands for the current year, which keeps the cases independent of
// the real clock. It completes a date without a year, as "25/12" does with 2003.
TEST(DateTime, DatesFollowTheShortDateOrder) {
  Settings mdy;
  const Settings dmy = DayMonthYear();
  Settings ymd;
  ymd.shortDateFormat = "yyyy-MM-dd";
  ymd.dateSep = '-';
  EXPECT_EQ(ParseDate("12/25/2003", mdy, 2020), 37980);
  // Blanks around the date and one trailing separator are accepted.
  EXPECT_EQ(ParseDate(" 25/12/03/ ", dmy, 2020), 37980);
  EXPECT_EQ(ParseDate("2003-12-25", ymd, 2020), 37980);
  EXPECT_EQ(ParseDate("25/12", dmy, 2003), 37980);
  EXPECT_EQ(ParseDate("12/25", mdy, 2003), 37980);
  // With the default window the split between the centuries falls between 79, read as 2079, and
  // 80, read as 1980.
  EXPECT_EQ(ParseDate("25/12/79", dmy, 2020), EncodeDate(2079, 12, 25));
  EXPECT_EQ(ParseDate("25/12/80", dmy, 2020), EncodeDate(1980, 12, 25));
  // The number of digits written decides, not the value: "0080" is the year 80 and gets no
  // century.
  EXPECT_EQ(ParseDate("25/12/0080", dmy, 2020), EncodeDate(80, 12, 25));
  Settings window = dmy;
  window.centuryWindow = 50;
  // A window of 50 moves the split down, so 60 already belongs to the 1900s.
  EXPECT_EQ(ParseDate("1/1/60", window, 2020), EncodeDate(1960, 1, 1));
  EXPECT_EQ(ParseDate("29/2/2000", dmy, 2020), 36585);
  for (const char* bad : {"31/02/2003", "29/2/1900", "0/1/2000", "1/13/2000", "25", "", "a/b/c", "1/2/3/4",
                          "1//2", "25/12/2003x"})
    EXPECT_FALSE(ParseDate(bad, dmy, 2020)) << bad;
}

TEST(DateTime, TimesTakeAnOptionalMarker) {
  const Settings s;
  EXPECT_EQ(ParseTime("18", s), 0.75);
  EXPECT_EQ(ParseTime("18:00", s), 0.75);
  EXPECT_EQ(ParseTime(" 6:00:00 pm ", s), 0.75);
  EXPECT_EQ(ParseTime("PM 6", s), 0.75);
  // On the twelve-hour clock 12 AM is hour 0 and 12 PM is hour 12, hence 0.0 and 12 / 24 = 0.5.
  EXPECT_EQ(ParseTime("12:00 AM", s), 0.0);
  EXPECT_EQ(ParseTime("12 pm", s), 0.5);
  EXPECT_EQ(ParseTime("0:0:1", s), 1.0 / 86400);
  // With a marker the hour must lie in 1 to 12, so "13 PM" and "0 AM" fail although 13 and 0 are
  // valid hours without one.
  for (const char* bad : {"24:00", "1:60", "1:00:60", "13 PM", "0 AM", "", "x", "1:2:3:4", "1::2"})
    EXPECT_FALSE(ParseTime(bad, s)) << bad;
}

TEST(DateTime, DurationsAreDaysAndATime) {
  const Settings s;
  EXPECT_EQ(ParseDaysTime("0 01:00:00", s), 1.0 / 24);
  // The part before the first separator is the day count: 2 + 12 / 24 = 2.5. A 'd' separates as
  // well, so "1d6" is 1 + 6 / 24 = 1.25.
  EXPECT_EQ(ParseDaysTime("2:12:00:00", s), 2.5);
  EXPECT_EQ(ParseDaysTime("1d6", s), 1.25);
  // A day count alone is not a duration, and the time after it must itself be valid, so hour 25 is
  // refused.
  for (const char* bad : {"", "5", "5 ", "x 1:00", "1 25:00", "1 1:00x"}) EXPECT_FALSE(ParseDaysTime(bad, s)) << bad;
}

TEST(DateTime, FormatLanguage) {
  Settings s;
  // A separator other than '/' shows that '/' in a format is replaced: "d/m/yy" gives 1.1.03.
  s.dateSep = '.';
  struct Case {
    const char* format;
    double value;
    const char* text;
  };
  const double noonish = 37622 + (13 * 3600 + 5 * 60 + 9) / 86400.0;  // 1 Jan 2003 13:05:09
  // "mm" is the month in "yyyy-mm-dd" but the minutes after an hour, as in "h:mm:ss"; "nn" is the
  // minutes. A marker changes the hour written before it, 13 becoming 01, so the whole format must
  // be known before the hour is written. "c" leaves out the time when the fraction is zero.
  const Case cases[] = {
      {"yyyy-mm-dd", 37622, "2003-01-01"},
      {"hh:nn", 0.75, "18:00"},
      {"d/m/yy", 37622, "1.1.03"},
      {"ddd dddd", 37622, "Wed Wednesday"},
      {"aaa aaaa", 37622, "Wed Wednesday"},
      {"mmm mmmm", 37622, "Jan January"},
      {"h:mm:ss", noonish, "13:05:09"},
      {"hh:mm AM/PM", noonish, "01:05 PM"},
      {"h a/p", 0.25, "6 a"},
      {"h am/pm", 0.99, "11 pm"},
      {"h ampm", 0, "12 AM"},
      {"ddddd", 37622, "1.1.2003"},
      {"dddddd", 37622, "Wednesday, January 1, 2003"},
      {"c", 37622, "1.1.2003"},
      {"c", noonish, "1.1.2003 1:05:09 PM"},
      {"t|tt", noonish, "1:05 PM|1:05:09 PM"},
      {"\"d\" 'm' x", 37622, "d m x"},
      {"yyyy", -693593, "0001"},
      {"d.m.yyyy", 2958465.99, "31.12.9999"},
      {"d.m.yyyy", 60, "28.2.1900"},
      {"d.m.yyyy", 36585, "29.2.2000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value, s), c.text) << c.format;
  // A number outside the calendar gives no text at all, even for a format as small as "d".
  EXPECT_FALSE(FormatDateTime("d", 2958466, s));
  EXPECT_FALSE(FormatDateTime("d", -693594, s));
}

TEST(DateTime, SystemTimeFormatsBecomeOurs) {
  EXPECT_EQ(TimeFormatFromSystem("h:mm:ss tt"), "h:mm:ss ampm");
  EXPECT_EQ(TimeFormatFromSystem("HH:mm:ss"), "HH:mm:ss");
  // The seconds go together with the separator before them, while the marker after them stays.
  EXPECT_EQ(ShortTimeFromLong("h:mm:ss ampm"), "h:mm ampm");
  EXPECT_EQ(ShortTimeFromLong("HH.mm.ss"), "HH.mm");
}

TEST(DateTime, DatetimeFunction) {
  struct Case {
    const char* setup;
    const char* expression;
    const char* result;
    int error;
  };
  // An empty format returns the number itself, written with the script's decimal separator. With
  // DATESEP '-' the default order reads 1-2-2003 as 2 January, so "d/m" gives 2-1.
  const Case cases[] = {
      {"", "@datetime(yyyy-mm-dd,37622)", "2003-01-01", 0},
      {"", "@datetime(hh:nn,0.75)", "18:00", 0},
      {"", "@datetime(,1/1/2003 18:00)", "37622.75", 0},
      {"", "@datetime(,12:00)", "0.5", 0},
      {"", "@datetime(,-1.5)", "-1.5", 0},
      {"", "@datetime(yyyy-mm-dd hh:nn,-1.5)", "1899-12-29 12:00", 0},
      {"OPTION DATEFORMAT, dd/MM/yyyy", "@datetime(dddddd,25/12/03)", "Thursday, December 25, 2003", 0},
      {"OPTION DATEFORMAT, dd/MM/yyyy", "@datetime(yyyy,25/12/79)", "2079", 0},
      {"OPTION DATEFORMAT, dd/MM/yyyy", "@datetime(yyyy,25/12/80)", "1980", 0},
      {"OPTION DATEFORMAT, dd/MM/yyyy", "@datetime(,31/02/2003)", "", 13},
      {"OPTION DATESEP, -", "@datetime(d/m,1-2-2003)", "2-1", 0},
      {"", "@datetime(,x)", "", 13},
      {"", "@datetime(,1/1/2003 25:00)", "", 13},
      {"", "@datetime(d,3000000)", "", 13},
      {"OPTION DECIMALSEP, \",\"", "@datetime(,\"0,25\")", "0,25", 0},
  };
  for (const Case& c : cases) {
    const Outcome o = RunExpression(c.setup, c.expression);
    EXPECT_EQ(o.error, c.error) << c.expression;
    // Rows that expect an error leave their result column unused.
    if (c.error == 0) {
      EXPECT_EQ(o.result, c.result) << c.expression;
    }
  }
  // The current moment: a number of today's years.
  const Outcome now = RunExpression("", "@datetime()");
  EXPECT_EQ(now.error, 0);
  const double value = std::stod(now.result);
  EXPECT_GT(value, 45000);
  // The clock is read again after the script has run, so the two moments differ; an hour, 1 / 24
  // of a day, is allowed between them.
  EXPECT_NEAR(value, NowDateTime(), 1.0 / 24);
}

}  // namespace
}  // namespace taluma::test
