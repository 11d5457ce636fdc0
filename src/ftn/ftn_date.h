#pragma once
// The 19-character date text of FidoNet messages and of the area control
// file: "DD Mon YY  HH:MM:SS" (two blanks before the time), in local time.

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace arbolet {

// Always 19 characters; the year is written with its last two digits.
std::string FtnDateText(const platform::LocalTime& time);

// Reads the text back. Two-digit years 00 to 79 are 2000 to 2079 and 80 to 99
// are 1980 to 1999 (there are no FidoNet dates before 1980). Raises Error
// "MsgAPI: bad date" when the text is not 19 characters with its blanks and
// colons in their places (a date in another style, such as SEAdog's "Mon 22
// Dec 26 09:00"), "MsgAPI: invalid month" when the month is not one of
// Jan..Dec (in any letter case), and ConvertError when a number holds
// something other than digits. The ranges of the numbers are not examined. DayOfWeek of the
// result is not set.
platform::LocalTime ParseFtnDate(std::string_view text);

}  // namespace arbolet
