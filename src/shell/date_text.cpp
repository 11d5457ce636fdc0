#include "shell/date_text.h"

#include <string>

#include "platform/clock.h"
#include "shell/text_helpers.h"

namespace arbolet {

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

char Digit(int number) { return static_cast<char>('0' + number); }

}  // namespace

const char* MonthAbbreviation(int month) {
  return month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
}

std::string DateText(std::uint32_t file_time) {
  // Without printf: file lists ask for one date per entry.
  const platform::LocalTime time = platform::UnpackDosTime(file_time);
  // The year of its century: year - 1900 before 2000 and year - 2000 up to
  // 2099, and still two digits after that, so the columns of a list hold.
  const int year = time.Year % 100;
  // Put together in place: the packed fields keep the day below 32, and
  // the year of the century has two digits.
  const char* const month = MonthAbbreviation(time.Month);
  const char text[9] = {Digit(time.Day / 10), Digit(time.Day % 10), '-', month[0], month[1], month[2], '-',
                        Digit(year / 10), Digit(year % 10)};
  return std::string(text, sizeof text);
}

std::string DateTimeText(std::uint32_t file_time) {
  const platform::LocalTime time = platform::UnpackDosTime(file_time);
  return DateText(file_time) + " " + TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + ":" +
         TwoDigits(time.Second);
}

}  // namespace arbolet
