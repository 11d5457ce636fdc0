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

// "%02d" of a small number that is not negative, more digits when needed.
void AppendTwoDigits(std::string& text, int number) {
  if (number >= 100) {
    text += std::to_string(number);
    return;
  }
  text += static_cast<char>('0' + number / 10);
  text += static_cast<char>('0' + number % 10);
}

}  // namespace

std::string DateText(std::uint32_t file_time) {
  // Built by hand: file lists ask for one per file.
  const platform::LocalTime time = platform::UnpackDosTime(file_time);
  const int year = time.Year >= 2000 ? time.Year - 2000 : time.Year - 1900;
  std::string text;
  text.reserve(10);
  AppendTwoDigits(text, time.Day);
  text += '-';
  text += MonthAbbreviation(time.Month);
  text += '-';
  AppendTwoDigits(text, year);
  return text;
}

std::string DateTimeText(std::uint32_t file_time) {
  const platform::LocalTime time = platform::UnpackDosTime(file_time);
  return DateText(file_time) + " " + TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + ":" +
         TwoDigits(time.Second);
}

}  // namespace arbolet
