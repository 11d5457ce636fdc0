/*
 * Checks the date text in both directions against one shared table, then the century pivot, the
 * letter case of months and the errors for bad input. The error tests keep two kinds apart: a
 * wrong shape or month must raise a plain Error with a set text, while a non-digit in a
 * well-shaped date must raise ConvertError.
 */
#include "ftn/ftn_date.h"

#include <gtest/gtest.h>

#include <string>

#include "ftn/ftn_test_bytes.h"
#include "text/error.h"

namespace arbolet {
namespace {

using test::Time;

// DayOfWeek is left out because ParseFtnDate does not set it. Comparing field by field makes a
// failure name the field that differs.
void ExpectSameTime(const platform::LocalTime& a, const platform::LocalTime& b, const std::string& what) {
  EXPECT_EQ(a.Year, b.Year) << what;
  EXPECT_EQ(a.Month, b.Month) << what;
  EXPECT_EQ(a.Day, b.Day) << what;
  EXPECT_EQ(a.Hour, b.Hour) << what;
  EXPECT_EQ(a.Minute, b.Minute) << what;
  EXPECT_EQ(a.Second, b.Second) << what;
}

struct DateCase {
  platform::LocalTime time;
  const char* text;
};

// Each month appears once. The years stay within 1980 to 2079, both ends included, because only
// those survive the trip through two digits.
const DateCase kDates[] = {
    {Time(2001, 7, 4, 9, 5, 0), "04 Jul 01  09:05:00"},
    {Time(1999, 12, 31, 23, 59, 59), "31 Dec 99  23:59:59"},
    {Time(1980, 1, 1, 0, 0, 0), "01 Jan 80  00:00:00"},
    {Time(2000, 2, 29, 12, 0, 1), "29 Feb 00  12:00:01"},
    {Time(2029, 3, 10, 1, 2, 3), "10 Mar 29  01:02:03"},
    {Time(2030, 4, 11, 4, 5, 6), "11 Apr 30  04:05:06"},
    {Time(2079, 5, 12, 7, 8, 9), "12 May 79  07:08:09"},
    {Time(1985, 6, 13, 10, 11, 12), "13 Jun 85  10:11:12"},
    {Time(2024, 8, 14, 13, 14, 15), "14 Aug 24  13:14:15"},
    {Time(2024, 9, 15, 16, 17, 18), "15 Sep 24  16:17:18"},
    {Time(2024, 10, 16, 19, 20, 21), "16 Oct 24  19:20:21"},
    {Time(2024, 11, 17, 22, 23, 24), "17 Nov 24  22:23:24"},
};

TEST(FtnDate, TextOfEachMonthAndYear) {
  for (const DateCase& c : kDates) {
    const std::string text = FtnDateText(c.time);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), 19u);
  }
}

TEST(FtnDate, ParseReadsTheTextBack) {
  for (const DateCase& c : kDates) ExpectSameTime(ParseFtnDate(c.text), c.time, c.text);
}

// 79 is the last year read as 20xx and 80 the first read as 19xx.
TEST(FtnDate, TwoDigitYearPivotKeepsDatesFrom2030OnInThisCentury) {
  const struct {
    const char* text;
    int year;
  } cases[] = {
      {"01 Jan 00  00:00:00", 2000}, {"01 Jan 29  00:00:00", 2029}, {"01 Jan 30  00:00:00", 2030},
      {"01 Jan 79  00:00:00", 2079}, {"01 Jan 80  00:00:00", 1980}, {"01 Jan 99  00:00:00", 1999},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFtnDate(c.text).Year, c.year) << c.text;
}

TEST(FtnDate, MonthNamesMatchInAnyLetterCase) {
  EXPECT_EQ(ParseFtnDate("04 JUL 01  09:05:00").Month, 7);
  EXPECT_EQ(ParseFtnDate("04 jul 01  09:05:00").Month, 7);
  EXPECT_EQ(ParseFtnDate("04 dEC 01  09:05:00").Month, 12);
}

// Both years print as "00", which would read back as 2000, so they cannot stand in the round-trip
// table.
TEST(FtnDate, YearsBeyondTheCenturyStillGiveTwoDigits) {
  EXPECT_EQ(FtnDateText(Time(2100, 1, 2, 3, 4, 5)), "02 Jan 00  03:04:05");
  EXPECT_EQ(FtnDateText(Time(1900, 1, 2, 3, 4, 5)), "02 Jan 00  03:04:05");
}

// The first four texts fail on length (18, 20, 0 and 18 characters). The other "bad date" rows
// have all 19 and fail on a separator, and the last two have the right shape and reach the month
// lookup.
TEST(FtnDate, ErrorTexts) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"04 Jul 01  09:05:0", "MsgAPI: bad date"},
      {"04 Jul 01  09:05:000", "MsgAPI: bad date"},
      {"", "MsgAPI: bad date"},
      {"04 Jul 01 09:05:00", "MsgAPI: bad date"},
      // Other styles of the same length: SEAdog's, and separators moved.
      {"Mon 22 Dec 26 09:00", "MsgAPI: bad date"},
      {"Thu  4 Jul 01 09:05", "MsgAPI: bad date"},
      {"04-Jul-01  09:05:00", "MsgAPI: bad date"},
      {"04 Jul 01  09.05.00", "MsgAPI: bad date"},
      {"04 Jul 01 _09:05:00", "MsgAPI: bad date"},
      {"2001-07-04 09:05:00", "MsgAPI: bad date"},
      {"04 Jux 01  09:05:00", "MsgAPI: invalid month"},
      {"04 Ju  01  09:05:00", "MsgAPI: invalid month"},
  };
  for (const auto& c : cases) {
    try {
      ParseFtnDate(c.text);
      ADD_FAILURE() << "accepted \"" << c.text << "\"";
    } catch (const ConvertError& e) {
      // Handlers are tried in order, so this one stands first. Landing here means a text got past
      // the shape and month checks to a number.
      ADD_FAILURE() << "conversion error for \"" << c.text << "\": " << e.Text();
    } catch (const Error& e) {
      EXPECT_EQ(e.Text(), c.error) << c.text;
    }
  }
}

// Every text has 19 characters with its separators in place, so the shape check passes and the
// digit check must refuse it. Signs and blanks are included because a lenient number reader would
// take " 5" or "-9".
TEST(FtnDate, NonDigitsInANumberAreConversionErrors) {
  const char* const cases[] = {
      "0x Jul 01  09:05:00", "04 Jul 0a  09:05:00", "04 Jul 01  -9:05:00",
      "04 Jul 01  09: 5:00", "04 Jul 01  09:05:+0", " 4 Jul 01  09:05:00",
  };
  for (const char* text : cases) EXPECT_THROW(ParseFtnDate(text), ConvertError) << text;
}

}  // namespace
}  // namespace arbolet
