#include "platform/clock.h"

#include <time.h>

#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/code_page.h"

namespace arbolet::platform {
namespace {

std::tm ToTm(const LocalTime& time) {
  std::tm tm{};
  tm.tm_year = time.Year - 1900;
  tm.tm_mon = time.Month - 1;
  tm.tm_mday = time.Day;
  tm.tm_hour = time.Hour;
  tm.tm_min = time.Minute;
  tm.tm_sec = time.Second;
  tm.tm_isdst = -1;
  return tm;
}

LocalTime FromTm(const std::tm& tm) {
  LocalTime time;
  time.Year = tm.tm_year + 1900;
  time.Month = tm.tm_mon + 1;
  time.Day = tm.tm_mday;
  time.Hour = tm.tm_hour;
  time.Minute = tm.tm_min;
  time.Second = tm.tm_sec;
  time.DayOfWeek = tm.tm_wday;
  return time;
}

// The locale's rendering of a time by one strftime conversion, in CP866.
std::string LocaleText(const LocalTime& time, const char* format) {
  std::tm tm = ToTm(time);
  // mktime fills in the week day, the year day and the zone that some
  // locales' formats show; the fields themselves are printed as given.
  std::tm normalized = tm;
  if (mktime(&normalized) != static_cast<time_t>(-1)) {
    tm.tm_wday = normalized.tm_wday;
    tm.tm_yday = normalized.tm_yday;
    tm.tm_isdst = normalized.tm_isdst;
    tm.tm_gmtoff = normalized.tm_gmtoff;
    tm.tm_zone = normalized.tm_zone;
  }
  char buffer[256];
  const std::size_t length = std::strftime(buffer, sizeof buffer, format, &tm);
  return FromSystemLossy(std::string_view(buffer, length));
}

// Day of the week (0 = Sunday) of a Gregorian date.
}  // namespace

std::uint64_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

LocalTime Now() { return ToLocalTime(NowSeconds()); }

LocalTime ToLocalTime(std::int64_t seconds) {
  const time_t value = static_cast<time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&value, &tm)) return LocalTime{};
  return FromTm(tm);
}

std::int64_t FromLocalTime(const LocalTime& time) {
  // A scan converts the same time for every new file it touches and a
  // packet's messages mostly share a few, and mktime looks at the zone file
  // on every call: the last answer is kept for as long as TZ stays the same.
  static LocalTime last_time;
  static std::int64_t last_seconds = 0;
  static char last_zone[64] = {};
  static bool remembered = false;
  const char* zone = std::getenv("TZ");
  const std::string_view zone_text = zone ? std::string_view(zone) : std::string_view("\x01");
  const auto same = [](const LocalTime& a, const LocalTime& b) {
    return a.Second == b.Second && a.Minute == b.Minute && a.Hour == b.Hour && a.Day == b.Day &&
           a.Month == b.Month && a.Year == b.Year;
  };
  if (remembered && same(time, last_time) && zone_text == last_zone) return last_seconds;
  std::tm tm = ToTm(time);
  const std::int64_t seconds = static_cast<std::int64_t>(mktime(&tm));
  remembered = zone_text.size() < sizeof last_zone;
  if (remembered) {
    zone_text.copy(last_zone, zone_text.size());
    last_zone[zone_text.size()] = '\0';
    last_time = time;
    last_seconds = seconds;
  }
  return seconds;
}

std::int64_t NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string ShortDateText(const LocalTime& time) { return LocaleText(time, "%x"); }
std::string LongTimeText(const LocalTime& time) { return LocaleText(time, "%X"); }

}  // namespace arbolet::platform
