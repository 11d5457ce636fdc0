/*
 * Converts between packed file times, local seconds and calendar dates. Both directions meet in
 * the day number, which kUnixDayNumber shifts to a count from 1970. No state is kept, so calls may
 * come in any order.
 */
#include "shell/time_helpers.h"

#include "platform/clock.h"

namespace arbolet {

namespace {

// Division rounding towards minus infinity, so that times before 1970 fall
// on the right day.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  // Plain division cuts towards zero: -1 / 86400 gives 0 with remainder -1, so one is taken off.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t DayNumber(int day, int month, int year) {
  // Counting years from March puts the leap day last. t / 5 is the days before the month: 0 for
  // March, 31 for April, 306 for January.
  const std::int64_t t = static_cast<std::int64_t>(month > 2 ? month : month + 12) * 153 - 457;
  std::int64_t y = year;
  if (month < 3) --y;
  return day + t / 5 + ((y % 100) * 1461) / 4 + ((y / 100) * 146097) / 4 + 1721119;
}

CalendarDate FromDayNumber(std::int64_t day_number) {
  // Day 2440588 leaves 719469: century 19, year 69, d 307, then m 10 and day 1, which the March
  // shift turns into 1 January 1970.
  std::int64_t j = day_number - 1721119;
  std::int64_t century = (4 * j - 1) / 146097;
  j = 4 * j - 1 - 146097 * century;
  std::int64_t d = j / 4;
  std::int64_t year_in_century = (4 * d + 3) / 1461;
  d = 4 * d + 3 - 1461 * year_in_century;
  d = (d + 4) / 4;
  std::int64_t m = (5 * d - 3) / 153;
  d = 5 * d - 3 - 153 * m;
  d = (d + 5) / 5;
  std::int64_t y = 100 * century + year_in_century;
  // The count above starts the year in March.
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    ++y;
  }
  return {static_cast<int>(d), static_cast<int>(m), static_cast<int>(y)};
}

std::int64_t CalendarSeconds(const platform::LocalTime& t) {
  return (DayNumber(t.Day, t.Month, t.Year) - kUnixDayNumber) * kSecondsPerDay + t.Hour * 3600 +
         t.Minute * 60 + t.Second;
}

platform::LocalTime CalendarTime(std::int64_t seconds) {
  const std::int64_t days = FloorDivide(seconds, kSecondsPerDay);
  const CalendarDate date = FromDayNumber(days + kUnixDayNumber);
  // Never negative, as days is rounded down: second -1 gives day -1 and 86399, which is 23:59:59.
  const std::int64_t time_of_day = seconds - days * kSecondsPerDay;
  platform::LocalTime t;
  t.Year = date.Year;
  t.Month = date.Month;
  t.Day = date.Day;
  t.Hour = static_cast<int>(time_of_day / 3600);
  t.Minute = static_cast<int>(time_of_day / 60 % 60);
  t.Second = static_cast<int>(time_of_day % 60);
  return t;
}

std::int64_t FileTimeToSeconds(std::uint32_t file_time) {
  return CalendarSeconds(platform::UnpackDosTime(file_time));
}

std::uint32_t SecondsToFileTime(std::int64_t seconds) {
  // The packing itself turns years outside 1980..2107 into the nearest time
  // a file time can hold.
  return platform::PackDosTime(CalendarTime(seconds));
}

std::uint32_t NowFileTime() { return platform::PackDosTime(platform::Now()); }

// Going through the packed form keeps the two-second steps of file times.
std::int64_t NowSeconds() { return FileTimeToSeconds(NowFileTime()); }

std::int64_t StartOfDay(std::int64_t seconds) {
  return FloorDivide(seconds, kSecondsPerDay) * kSecondsPerDay;
}

std::int64_t DaysBetween(std::int64_t a, std::int64_t b) {
  // Both starts are whole days, so the division is exact for negative results too.
  return (StartOfDay(b) - StartOfDay(a)) / kSecondsPerDay;
}

}  // namespace arbolet
