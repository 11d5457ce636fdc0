/*
 * Checks the calendar arithmetic against fixed day numbers and a day-by-day walk, then the
 * conversions built on it. File times made by DosTime serve as readable inputs, so many of the
 * seconds cases also rely on FileTimeToSeconds, which has its own fixed values here. The last test
 * reads the real clock.
 */
#include "shell/time_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "shell/test_dos_time.h"

namespace arbolet {
namespace {

using testing_support::DosTime;

TEST(DayNumber, GivesTheJulianDayNumber) {
  struct Case {
    int day, month, year;
    std::int64_t number;
  };
  // The pairs around 29 February 2000 and New Year 2000 must differ by one. 15 October 1582 is the
  // first day of the Gregorian calendar.
  const Case cases[] = {
      {1, 1, 1970, 2440588},  {1, 1, 2000, 2451545}, {29, 2, 2000, 2451604}, {1, 3, 2000, 2451605},
      {31, 12, 1999, 2451544}, {1, 1, 1980, 2444240}, {19, 1, 2038, 2465443}, {1, 1, 2100, 2488070},
      {15, 10, 1582, 2299161}, {22, 12, 2026, 2461397},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
    EXPECT_EQ(DayNumber(c.day, c.month, c.year), c.number);
    const CalendarDate date = FromDayNumber(c.number);
    EXPECT_EQ(date.Day, c.day);
    EXPECT_EQ(date.Month, c.month);
    EXPECT_EQ(date.Year, c.year);
  }
}

// Only the starting number comes from DayNumber; after that the count goes up by one per day, so a
// gap or overlap at a month or year end shows. The range holds 2000, a leap year, and 1900, 2100
// and 2200, which are not.
TEST(DayNumber, FromDayNumberInvertsItDayByDay) {
  std::int64_t expected = DayNumber(1, 1, 1900);
  for (int year = 1900; year <= 2200; ++year) {
    for (int month = 1; month <= 12; ++month) {
      static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
      const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
      for (int day = 1; day <= days; ++day, ++expected) {
        // ASSERT stops at the first wrong day instead of printing a failure for each of some
        // 110000 days.
        ASSERT_EQ(DayNumber(day, month, year), expected) << day << "." << month << "." << year;
        const CalendarDate date = FromDayNumber(expected);
        ASSERT_TRUE(date.Day == day && date.Month == month && date.Year == year) << expected;
      }
    }
  }
}

TEST(FileTimeToSeconds, CountsLocalSecondsSince1970) {
  // 3652 days after 1970-01-01, times 86400.
  EXPECT_EQ(FileTimeToSeconds(DosTime(1980, 1, 1)), 315532800);
  EXPECT_EQ(FileTimeToSeconds(DosTime(2003, 2, 5, 14, 7, 32)), 1044454052);
  // Past the 32-bit wrap of 2038 the count goes on growing.
  EXPECT_EQ(FileTimeToSeconds(DosTime(2038, 1, 19, 3, 14, 8)), 2147483648LL);
  EXPECT_EQ(FileTimeToSeconds(DosTime(2107, 12, 31, 23, 59, 58)), 4354819198LL);
}

TEST(SecondsToFileTime, PacksTheCalendarTimeBack) {
  // Each sample has even seconds, since an odd one could not come back unchanged from the
  // two-second unit.
  for (std::uint32_t time : {DosTime(1980, 1, 1), DosTime(2003, 2, 5, 14, 7, 32), DosTime(2038, 1, 19, 3, 14, 8),
                             DosTime(2040, 2, 29, 12, 0, 0), DosTime(2107, 12, 31, 23, 59, 58)})
    EXPECT_EQ(SecondsToFileTime(FileTimeToSeconds(time)), time) << time;
  // Odd seconds fall to the two-second unit.
  EXPECT_EQ(SecondsToFileTime(FileTimeToSeconds(DosTime(2003, 2, 5, 14, 7, 32)) + 1),
            DosTime(2003, 2, 5, 14, 7, 32));
}

TEST(SecondsToFileTime, TimesOutsideTheFileTimeRangeAreClamped) {
  // Second 0 is in 1970, ten years before the first file time.
  EXPECT_EQ(SecondsToFileTime(0), DosTime(1980, 1, 1));
  EXPECT_EQ(SecondsToFileTime(-86400), DosTime(1980, 1, 1));
  // 400 days past the end falls in 2109, so the year itself is out of range and not just the day.
  EXPECT_EQ(SecondsToFileTime(FileTimeToSeconds(DosTime(2107, 12, 31, 23, 59, 58)) + 86400 * 400),
            DosTime(2107, 12, 31, 23, 59, 58));
}

TEST(StartOfDay, CutsToMidnight) {
  const std::int64_t midnight = FileTimeToSeconds(DosTime(2003, 2, 5));
  EXPECT_EQ(StartOfDay(midnight), midnight);
  EXPECT_EQ(StartOfDay(midnight + 86399), midnight);
  EXPECT_EQ(StartOfDay(midnight + 86400), midnight + 86400);
  // Second -1 is 23:59:59 on 31 December 1969. Division cutting towards zero would give 0, the
  // midnight after it.
  EXPECT_EQ(StartOfDay(-1), -86400);
}

TEST(DaysBetween, CountsCalendarDays) {
  struct Case {
    std::uint32_t a, b;
    std::int64_t days;
  };
  // The cases a few minutes apart show that midnights count and not elapsed hours. 28 February to
  // 1 March 2000 is 2 because of the leap day, and the last case spans the 32-bit limit in 2038.
  const Case cases[] = {
      {DosTime(2003, 2, 5, 23, 59), DosTime(2003, 2, 6, 0, 1), 1},
      {DosTime(2003, 2, 5, 0, 1), DosTime(2003, 2, 5, 23, 59), 0},
      {DosTime(2003, 2, 6, 0, 1), DosTime(2003, 2, 5, 23, 59), -1},
      {DosTime(2000, 2, 28), DosTime(2000, 3, 1), 2},
      {DosTime(2037, 12, 31), DosTime(2039, 1, 1), 366},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DaysBetween(FileTimeToSeconds(c.a), FileTimeToSeconds(c.b)), c.days) << c.a << " " << c.b;
}

TEST(NowFileTime, AgreesWithNowSeconds) {
  const std::uint32_t before = NowFileTime();
  const std::int64_t seconds = NowSeconds();
  const std::uint32_t after = NowFileTime();
  // The clock may tick between the calls, so the reading is only held between its neighbours;
  // equality is the usual result within one two-second unit.
  EXPECT_GE(seconds, FileTimeToSeconds(before));
  EXPECT_LE(seconds, FileTimeToSeconds(after));
  EXPECT_GE(FileTimeToSeconds(before), FileTimeToSeconds(DosTime(2020, 1, 1)));
}

}  // namespace
}  // namespace arbolet
