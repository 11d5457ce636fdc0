/*
 * Checks the conversions between epoch seconds, local calendar time and packed DOS time, and the
 * texts a locale gives to dates and times. The time zone is state of the whole process, so tests
 * that need a certain one set it through ScopedTimeZone, which puts the old one back at the end of
 * its block. With the zone fixed, results are compared with fixed numbers; readings of the running
 * clock are compared with others taken around them.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/test_directory.h"

namespace arbolet::platform {
namespace {

// Runs a test in a fixed time zone (a POSIX TZ rule, so no zone files are
// needed): Moscow time, three hours ahead of UTC, without summer time.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // Copied into a string, because the pointer from getenv need not survive the setenv that
    // follows.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    // A TZ that was unset has to be unset again, since an empty value is a different setting.
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// DayOfWeek is left out, as the expected times in these tests do not fill it in.
bool SameTime(const LocalTime& a, const LocalTime& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour &&
         a.Minute == b.Minute && a.Second == b.Second;
}

std::string Text(const LocalTime& t) {
  return std::to_string(t.Year) + "-" + std::to_string(t.Month) + "-" + std::to_string(t.Day) + " " +
         std::to_string(t.Hour) + ":" + std::to_string(t.Minute) + ":" + std::to_string(t.Second);
}

TEST(Clock, DosTimeHasTheFatLayout) {
  // In the first row the year field is 0, month 1 gives 0x200000 and day 1 gives 0x10000, together
  // 0x00210000. In the last, 19 seconds are stored as 9.
  const struct {
    LocalTime Time;
    std::uint32_t Packed;
  } rows[] = {
      {{1980, 1, 1, 0, 0, 0}, 0x00210000},
      {{2003, 2, 5, 13, 45, 30}, (23u << 25) | (2u << 21) | (5u << 16) | (13u << 11) | (45u << 5) | 15u},
      {{2107, 12, 31, 23, 59, 58}, 0xFF9FBF7D},
      {{2026, 12, 22, 3, 10, 19}, (46u << 25) | (12u << 21) | (22u << 16) | (3u << 11) | (10u << 5) | 9u},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Text(row.Time));
    EXPECT_EQ(PackDosTime(row.Time), row.Packed);
    LocalTime even = row.Time;
    // Seconds are kept in steps of two, so 19 comes back as 18.
    even.Second -= even.Second % 2;
    EXPECT_TRUE(SameTime(UnpackDosTime(row.Packed), even)) << Text(UnpackDosTime(row.Packed));
  }
}

TEST(Clock, TimesOutsideTheDosRangeBecomeItsEnds) {
  // The seven year bits hold 1980 to 2107. Outside that range the whole time is clamped, month,
  // day and clock included, not the year alone.
  EXPECT_EQ(PackDosTime({1970, 1, 1, 0, 0, 0}), PackDosTime({1980, 1, 1, 0, 0, 0}));
  EXPECT_EQ(PackDosTime({2200, 5, 5, 5, 5, 5}), PackDosTime({2107, 12, 31, 23, 59, 58}));
}

TEST(Clock, UnpackedDosTimeKnowsItsWeekDay) {
  // The packed form has no room for the week day, so unpacking has to work it out from the date.
  EXPECT_EQ(UnpackDosTime(PackDosTime({2026, 12, 22, 0, 0, 0})).DayOfWeek, 2);  // a Tuesday
  // The leap day of a century year: 2000 has one because it is a multiple of 400.
  EXPECT_EQ(UnpackDosTime(PackDosTime({2000, 2, 29, 0, 0, 0})).DayOfWeek, 2);
  EXPECT_EQ(UnpackDosTime(PackDosTime({1980, 1, 1, 0, 0, 0})).DayOfWeek, 2);
  EXPECT_EQ(UnpackDosTime(PackDosTime({2003, 2, 9, 0, 0, 0})).DayOfWeek, 0);  // a Sunday
}

TEST(Clock, SecondsAndLocalTimeMeetThroughTheTimeZone) {
  // POSIX counts the offset westwards, so MSK-3 is three hours ahead of UTC and midnight UTC reads
  // 03:00.
  ScopedTimeZone zone("MSK-3");
  const LocalTime local = ToLocalTime(315532800);  // 1980-01-01 00:00:00 UTC
  EXPECT_TRUE(SameTime(local, {1980, 1, 1, 3, 0, 0})) << Text(local);
  EXPECT_EQ(local.DayOfWeek, 2);
  EXPECT_EQ(FromLocalTime({1980, 1, 1, 3, 0, 0}), 315532800);
  EXPECT_EQ(DosTimeFromSeconds(315532800), PackDosTime({1980, 1, 1, 3, 0, 0}));
  EXPECT_EQ(SecondsFromDosTime(PackDosTime({1980, 1, 1, 3, 0, 0})), 315532800);
  // Past 2038, in 64 bits.
  EXPECT_EQ(FromLocalTime({2040, 1, 1, 3, 0, 0}), 2208988800);
  // The odd second of 2208988801 is lost in the two-second steps.
  EXPECT_EQ(SecondsFromDosTime(DosTimeFromSeconds(2208988801)), 2208988800);
}

// The last conversion is remembered, but only for the zone it was made in.
TEST(Clock, ARememberedConversionFollowsTheTimeZone) {
  const std::uint32_t time = PackDosTime({2003, 2, 5, 13, 45, 30});
  std::int64_t moscow = 0, utc = 0;
  {
    ScopedTimeZone zone("MSK-3");
    moscow = SecondsFromDosTime(time);
    EXPECT_EQ(SecondsFromDosTime(time), moscow);
  }
  {
    ScopedTimeZone zone("UTC0");
    // The packed time is the same and TZ is new: an answer kept from the Moscow block would make
    // the difference 0.
    utc = SecondsFromDosTime(time);
  }
  // 13:45:30 in Moscow is 10:45:30 UTC, so it comes 10800 seconds before the same clock time in
  // UTC0.
  EXPECT_EQ(utc - moscow, 3 * 3600);
}

TEST(Clock, NowAgreesWithTheSystemClock) {
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = NowSeconds();
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  const LocalTime local = Now();
  EXPECT_GE(FromLocalTime(local), before);
  // Now was called after the last reading and may already have seen the next second.
  EXPECT_LE(FromLocalTime(local), after + 1);
}

TEST(Clock, TickCountNeverGoesBack) {
  const std::uint64_t first = TickCount();
  EXPECT_GE(TickCount(), first);
  EXPECT_GT(first, 0u);
}

TEST(Clock, DateAndTimeTextsFollowTheLocale) {
  testing::ScopedLocale locale("C.UTF-8");
  // DayOfWeek stays 0 although the date is a Tuesday; that does no harm, as LocaleText takes the
  // week day from mktime.
  const LocalTime time{2026, 12, 22, 3, 4, 5};
  EXPECT_EQ(ShortDateText(time), "12/22/26");
  EXPECT_EQ(LongTimeText(time), "03:04:05");
}

TEST(Clock, DateAndTimeTextsOfARussianLocale) {
  std::string why;
  // The machine may have no such locale; the reason is then left in why and the test is skipped,
  // not failed.
  const auto koi8 = testing::FindKoi8Locale(why);
  if (!koi8) GTEST_SKIP() << "SKIPPED: no KOI8-R locale: " << why;
  testing::ScopedLocale locale(koi8->Name, koi8->LocalePath);
  const LocalTime time{2026, 12, 22, 3, 4, 5};
  EXPECT_EQ(ShortDateText(time), "22.12.2026");
  EXPECT_EQ(LongTimeText(time), "03:04:05");
}

}  // namespace
}  // namespace arbolet::platform
