#include "shell/date_text.h"

#include <string>

#include "platform/clock.h"
#include "shell/text_helpers.h"

namespace arbolet {

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* MonthAbbreviation(int month) {
  return month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
}

}  // namespace

std::string DateText(std::uint32_t file_time) {
  // Without printf: file lists ask for one date per entry.
  const platform::LocalTime time = platform::UnpackDosTime(file_time);
  const int year = time.Year >= 2000 ? time.Year - 2000 : time.Year - 1900;
  // Years past 2099 take a third digit: the form has no room for them.
  return TwoDigits(time.Day) + '-' + MonthAbbreviation(time.Month) + '-' +
         (year >= 100 ? std::to_string(year) : TwoDigits(year));
}

std::string DateTimeText(std::uint32_t file_time) {
  const platform::LocalTime time = platform::UnpackDosTime(file_time);
  return DateText(file_time) + " " + TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + ":" +
         TwoDigits(time.Second);
}

}  // namespace arbolet
