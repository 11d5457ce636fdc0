#pragma once
// Dates and times of file lists and reports, from DOS packed file times:
// "05-Feb-03" and "05-Feb-03 14:07:32".

#include <cstdint>
#include <string>

namespace arbolet {

// Two-digit day, "-", the month's English abbreviation, "-", the year in two
// digits (the year of its century: year - 1900 before 2000, year - 2000 from
// 2000 to 2099, 07 for 2107). A month outside 1..12 in a damaged time shows
// as "???".
std::string DateText(std::uint32_t file_time);
// "Jan" to "Dec" for the months 1 to 12; "???" for any other number.
const char* MonthAbbreviation(int month);

// DateText, a blank, and hours:minutes:seconds in two digits each.
std::string DateTimeText(std::uint32_t file_time);

}  // namespace arbolet
