/*
 * Checks the exact texts of DateText and DateTimeText for packed times built with DosTime, from
 * 1980 to 2107.
 */
#include "shell/date_text.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "shell/test_dos_time.h"

namespace arbolet {
namespace {

using testing_support::DosTime;

TEST(DateText, DayMonthAbbreviationAndTwoDigitYear) {
  struct Case {
    std::uint32_t time;
    std::string_view text;
  };
  const Case cases[] = {
      {DosTime(2003, 2, 5), "05-Feb-03"},
      {DosTime(1999, 1, 1), "01-Jan-99"},
      {DosTime(1980, 12, 31), "31-Dec-80"},
      {DosTime(2000, 6, 10), "10-Jun-00"},
      {DosTime(2026, 12, 22), "22-Dec-26"},
      {DosTime(2099, 11, 30), "30-Nov-99"},
      // Past 2099 the year keeps its two digits, so the columns of a list
      // stay where they are.
      {DosTime(2100, 3, 1), "01-Mar-00"},
      {DosTime(2107, 12, 31), "31-Dec-07"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateText(c.time), c.text) << c.text;
}

TEST(DateText, DamagedMonthShowsAsQuestionMarks) {
  EXPECT_EQ(DateText(DosTime(2003, 0, 5)), "05-\?\?\?-03");
  EXPECT_EQ(DateText(DosTime(2003, 13, 5)), "05-\?\?\?-03");
}

// The seconds are even because a DOS time stores them halved; an odd value could not come back
// unchanged.
TEST(DateTimeText, AddsTheTimeInTwoDigitParts) {
  EXPECT_EQ(DateTimeText(DosTime(2003, 2, 5, 14, 7, 32)), "05-Feb-03 14:07:32");
  EXPECT_EQ(DateTimeText(DosTime(1999, 1, 1, 0, 0, 0)), "01-Jan-99 00:00:00");
  EXPECT_EQ(DateTimeText(DosTime(2010, 10, 10, 23, 59, 58)), "10-Oct-10 23:59:58");
}

}  // namespace
}  // namespace arbolet
