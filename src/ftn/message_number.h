#pragma once
// The names of stored messages in a netmail folder: a decimal number and
// ".msg", "12.msg". Names are written in lower case (Linux tossers read no
// other) and read in any letter case.

#include <string>
#include <string_view>

namespace arbolet {

// The highest message number: the reply links of a *.MSG header are 16-bit
// words, so no tosser numbers beyond it.
inline constexpr int kMaxMessageNumber = 65535;

// The number of a file name "<digits>.msg" (in any letter case), from 1 to
// kMaxMessageNumber; 0 for any other name.
int MessageNumber(std::string_view file_name);

// "<number>.msg".
std::string MessageFileName(int number);

}  // namespace arbolet
