/*
 * Turns a local time into the fixed-width FidoNet date text and back. Reading checks length and
 * separators first, so the field readers can cut at fixed places; the fields are then read from
 * left to right, and the first bad one decides which error is raised. Both directions use the same
 * month table.
 */
#include "ftn/ftn_date.h"

#include <array>
#include <cstdio>

#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr std::size_t kDateLength = 19;
// "DD Mon YY  HH:MM:SS": where the separators stand. A text of the same
// length in another style (SEAdog's "Mon 22 Dec 26 09:00") has some other
// byte in one of these places.
constexpr struct {
  std::size_t at;
  char separator;
} kSeparators[] = {{2, ' '}, {6, ' '}, {9, ' '}, {10, ' '}, {13, ':'}, {16, ':'}};

bool HasTheFtnShape(std::string_view text) {
  // Must come before the loop, which indexes up to place 16.
  if (text.size() != kDateLength) return false;
  for (const auto& s : kSeparators)
    if (text[s.at] != s.separator) return false;
  return true;
}

// Two digits of a fixed field; anything else is no number.
int ReadTwoDigits(std::string_view text, std::size_t at) {
  const std::string_view field = text.substr(at, 2);
  for (char c : field)
    if (c < '0' || c > '9') throw ConvertError("'" + std::string(field) + "' is not a valid integer value");
  return (field[0] - '0') * 10 + (field[1] - '0');
}

int ReadMonth(std::string_view text) {
  const std::string_view name = text.substr(3, 3);
  for (std::size_t i = 0; i < kMonthNames.size(); ++i)
    if (SameText(name, kMonthNames[i])) return static_cast<int>(i) + 1;
  throw Error("MsgAPI: invalid month");
}

// Expects 0 to 99, the range ReadTwoDigits can return.
int FullYear(int two_digits) {
  return two_digits < 80 ? 2000 + two_digits : 1900 + two_digits;
}

}  // namespace

std::string FtnDateText(const platform::LocalTime& time) {
  // A month outside 1 to 12 is written as Jan, which keeps the table index in range.
  const int month = (time.Month >= 1 && time.Month <= 12) ? time.Month - 1 : 0;
  // The remainder of a negative number is negative in C++, hence the second step: 1899 gives -1,
  // then 99, while 2001 gives 101, then 1.
  const int year = ((time.Year - 1900) % 100 + 100) % 100;
  char text[32];
  // The table holds string literals, so data() ends in the zero byte that %s needs.
  std::snprintf(text, sizeof text, "%02d %s %02d  %02d:%02d:%02d", time.Day % 100,
                kMonthNames[static_cast<std::size_t>(month)].data(), year, time.Hour % 100,
                time.Minute % 100, time.Second % 100);
  return text;
}

platform::LocalTime ParseFtnDate(std::string_view text) {
  if (!HasTheFtnShape(text)) throw Error("MsgAPI: bad date");
  platform::LocalTime time;
  time.Day = ReadTwoDigits(text, 0);
  time.Month = ReadMonth(text);
  time.Year = FullYear(ReadTwoDigits(text, 7));
  time.Hour = ReadTwoDigits(text, 11);
  time.Minute = ReadTwoDigits(text, 14);
  time.Second = ReadTwoDigits(text, 17);
  return time;
}

}  // namespace arbolet
