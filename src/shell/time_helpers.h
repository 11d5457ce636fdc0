#pragma once
// The program's two forms of a point in time and the calendar arithmetic
// between them.
//
// - File time: the DOS packed local date and time of 32 bits (seconds in
//   units of two), as file times, list dates and the announcement store hold
//   it.
// - Seconds: a count of seconds since 1970-01-01 00:00 local time with no
//   time zone applied, made from the calendar date through the Julian day
//   number. It is kept in 64 bits, so it does not wrap in 2038; only file
//   formats that hold 32 bits narrow it.
//
// These local seconds are not the system's epoch seconds
// (platform::NowSeconds counts UTC); they only compare with each other.

#include <cstdint>

#include "platform/clock.h"

namespace arbolet {

struct CalendarDate {
  int Day = 1;
  int Month = 1;  // 1..12
  int Year = 1970;
};

inline constexpr std::int64_t kSecondsPerDay = 86400;
// DayNumber(1, 1, 1970).
inline constexpr std::int64_t kUnixDayNumber = 2440588;

// The Julian day number of a Gregorian calendar date.
std::int64_t DayNumber(int day, int month, int year);
// The calendar date of a Julian day number.
CalendarDate FromDayNumber(std::int64_t day_number);

// A calendar date and time as seconds, and back, for any year.
std::int64_t CalendarSeconds(const platform::LocalTime& time);
platform::LocalTime CalendarTime(std::int64_t seconds);

std::int64_t FileTimeToSeconds(std::uint32_t file_time);
// Times before 1980 or after 2107, which a file time cannot hold, become the
// first or the last file time.
std::uint32_t SecondsToFileTime(std::int64_t seconds);

// The current local date and time as a file time, and as seconds.
std::uint32_t NowFileTime();
std::int64_t NowSeconds();

// 00:00 of the same day.
std::int64_t StartOfDay(std::int64_t seconds);
// Calendar days from the day of `a` to the day of `b` (negative when b is
// earlier): 23:59 on one day and 00:01 on the next are 1 day apart.
std::int64_t DaysBetween(std::int64_t a, std::int64_t b);

}  // namespace arbolet
