// Time on Win32: the tick count, the system time and the time zone's rules
// (SystemTimeToTzSpecificLocalTime and back), and the user's date and time
// formats (GetDateFormatW, GetTimeFormatW).

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

// Copies the fields without carrying, so an overrun such as 25 o'clock stays as it is; FormatText
// uses it only when NormalizedLocal fails. The milliseconds stay zero.
SYSTEMTIME ToSystemTime(const LocalTime& time) {
  SYSTEMTIME system{};
  system.wYear = static_cast<WORD>(time.Year);
  system.wMonth = static_cast<WORD>(time.Month);
  system.wDay = static_cast<WORD>(time.Day);
  system.wHour = static_cast<WORD>(time.Hour);
  system.wMinute = static_cast<WORD>(time.Minute);
  system.wSecond = static_cast<WORD>(time.Second);
  system.wDayOfWeek = static_cast<WORD>(time.DayOfWeek);
  return system;
}

LocalTime FromSystemTime(const SYSTEMTIME& system) {
  LocalTime time;
  time.Year = system.wYear;
  time.Month = system.wMonth;
  time.Day = system.wDay;
  time.Hour = system.wHour;
  time.Minute = system.wMinute;
  time.Second = system.wSecond;
  time.DayOfWeek = system.wDayOfWeek;
  return time;
}

// A local time whose fields run over (the 31st of a 30-day month, 25
// o'clock) is carried into the next unit, as mktime does.
bool NormalizedLocal(const LocalTime& time, SYSTEMTIME& local) {
  // Starts from midnight on the first of the month and adds the rest as seconds. The 31st of April
  // is 1 April plus 30 days, which is 1 May.
  SYSTEMTIME base{};
  base.wYear = static_cast<WORD>(time.Year);
  // Months do not carry as days and hours do: one outside 1 to 12 counts as January of the same
  // year.
  base.wMonth = static_cast<WORD>(time.Month < 1 || time.Month > 12 ? 1 : time.Month);
  base.wDay = 1;
  FILETIME file;
  if (!SystemTimeToFileTime(&base, &file)) return false;
  // The LL factors make the sum 64-bit. 25 o'clock adds 90000 seconds, which is 01:00 on the next
  // day.
  const std::int64_t seconds =
      SecondsFromFileTime(file) + (time.Day - 1) * 86400LL + time.Hour * 3600LL + time.Minute * 60LL + time.Second;
  const FILETIME moved = FileTimeFromSeconds(seconds);
  // The weekday in the result is worked out from the date, so the caller's DayOfWeek plays no part
  // here.
  return FileTimeToSystemTime(&moved, &local) != 0;
}

std::string FormatText(const LocalTime& time, bool date) {
  SYSTEMTIME local;
  if (!NormalizedLocal(time, local)) local = ToSystemTime(time);
  wchar_t buffer[128];
  const int length = date ? GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, buffer, 128)
                          : GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &local, nullptr, buffer, 128);
  // The length counts the closing null: 0 means the call failed and 1 means an empty text.
  if (length <= 1) return {};
  return FromSystemLossy(Utf8FromWide(std::wstring_view(buffer, static_cast<std::size_t>(length - 1))));
}

}  // namespace

std::uint64_t TickCount() { return GetTickCount64(); }

LocalTime Now() { return ToLocalTime(NowSeconds()); }

LocalTime ToLocalTime(std::int64_t seconds) {
  const FILETIME file = FileTimeFromSeconds(seconds);
  SYSTEMTIME utc, local;
  // A null time zone means the one currently set in Windows. If either step fails, the caller gets
  // a default LocalTime.
  if (!FileTimeToSystemTime(&file, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return LocalTime{};
  return FromSystemTime(local);
}

std::int64_t FromLocalTime(const LocalTime& time) {
  SYSTEMTIME local, utc;
  // Fields are normalized first because the zone conversion needs a real calendar date. Failure is
  // reported as -1.
  if (!NormalizedLocal(time, local) || !TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc)) return -1;
  FILETIME file;
  if (!SystemTimeToFileTime(&utc, &file)) return -1;
  return SecondsFromFileTime(file);
}

std::int64_t NowSeconds() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return SecondsFromFileTime(now);
}

std::string ShortDateText(const LocalTime& time) { return FormatText(time, true); }
std::string LongTimeText(const LocalTime& time) { return FormatText(time, false); }

}  // namespace arbolet::platform
