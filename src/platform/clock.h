#pragma once
// Time services: the monotonic tick, local calendar time, the locale's date
// and time formats, and DOS packed file times.

#include <cstdint>
#include <string>

namespace arbolet::platform {

// Milliseconds of the monotonic clock.
std::uint64_t TickCount();

struct LocalTime {
  int Year = 1980, Month = 1, Day = 1;  // Month 1..12
  int Hour = 0, Minute = 0, Second = 0;
  int DayOfWeek = 0;                    // 0 = Sunday
};

LocalTime Now();
// Seconds since the epoch (UTC) <-> local calendar time.
LocalTime ToLocalTime(std::int64_t seconds);
std::int64_t FromLocalTime(const LocalTime& time);
std::int64_t NowSeconds();  // seconds since the epoch (UTC)

// The locale's short date (%x) and long time (%X) of a local time, in CP866.
std::string ShortDateText(const LocalTime& time);
std::string LongTimeText(const LocalTime& time);

// DOS packed date and time: bits 25-31 year-1980, 21-24 month, 16-20 day,
// 11-15 hour, 5-10 minute, 0-4 second/2.
std::uint32_t PackDosTime(const LocalTime& time);
LocalTime UnpackDosTime(std::uint32_t dos_time);
// The DOS time of a moment, through localtime_r; 0, which is no valid DOS
// time, for a moment whose local year lies outside 1980 to 2107 (a file time
// the packed form cannot hold is no time of it, not the nearest one).
std::uint32_t DosTimeFromSeconds(std::int64_t seconds);
std::int64_t SecondsFromDosTime(std::uint32_t dos_time);  // through mktime

}  // namespace arbolet::platform
