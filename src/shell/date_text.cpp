#include "shell/date_text.h"

#include <cstdio>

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
  const platform::LocalTime time = platform::UnpackDosTime(file_time);
  const int year = time.Year >= 2000 ? time.Year - 2000 : time.Year - 1900;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%2d-%3s-%2d", time.Day, MonthAbbreviation(time.Month), year);
  std::string text(buffer);
  if (text.size() > 0 && text[0] == ' ') text[0] = '0';
  if (text.size() > 7 && text[7] == ' ') text[7] = '0';
  return text;
}

std::string DateTimeText(std::uint32_t file_time) {
  const platform::LocalTime time = platform::UnpackDosTime(file_time);
  return DateText(file_time) + " " + TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + ":" +
         TwoDigits(time.Second);
}

}  // namespace arbolet
