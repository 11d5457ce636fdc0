// DOS packed dates and times, the same on every system: only the moment's
// local calendar time comes from the system's clock services.
#include "platform/clock.h"

namespace arbolet::platform {

namespace {

int WeekDay(int year, int month, int day) {
  static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12) return 0;
  if (month < 3) --year;
  const int result = (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
  return result < 0 ? result + 7 : result;
}

constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 2107;

}  // namespace

std::uint32_t PackDosTime(const LocalTime& time) {
  // The packed form holds the years 1980 to 2107 only; times outside become
  // the nearest time it can hold.
  if (time.Year < kFirstDosYear) return PackDosTime(LocalTime{kFirstDosYear, 1, 1, 0, 0, 0, 2});
  if (time.Year > kLastDosYear) return PackDosTime(LocalTime{kLastDosYear, 12, 31, 23, 59, 58, 6});
  const auto field = [](int value, unsigned bits) { return static_cast<std::uint32_t>(value) & ((1u << bits) - 1); };
  return field(time.Year - kFirstDosYear, 7) << 25 | field(time.Month, 4) << 21 | field(time.Day, 5) << 16 |
         field(time.Hour, 5) << 11 | field(time.Minute, 6) << 5 | field(time.Second / 2, 5);
}

LocalTime UnpackDosTime(std::uint32_t dos_time) {
  LocalTime time;
  time.Year = kFirstDosYear + static_cast<int>(dos_time >> 25);
  time.Month = static_cast<int>(dos_time >> 21 & 0x0F);
  time.Day = static_cast<int>(dos_time >> 16 & 0x1F);
  time.Hour = static_cast<int>(dos_time >> 11 & 0x1F);
  time.Minute = static_cast<int>(dos_time >> 5 & 0x3F);
  time.Second = static_cast<int>(dos_time & 0x1F) * 2;
  time.DayOfWeek = WeekDay(time.Year, time.Month, time.Day);
  return time;
}

std::uint32_t DosTimeFromSeconds(std::int64_t seconds) {
  const LocalTime time = ToLocalTime(seconds);
  if (time.Year < kFirstDosYear || time.Year > kLastDosYear) return 0;
  return PackDosTime(time);
}

std::int64_t SecondsFromDosTime(std::uint32_t dos_time) { return FromLocalTime(UnpackDosTime(dos_time)); }

}  // namespace arbolet::platform
