#pragma once
// Whole numbers in the texts of messages (FMPT and TOPT points, the fields of
// a date): plain runs of ASCII digits.

#include <cstdint>
#include <string_view>

namespace arbolet {

// The value of a non-empty run of decimal digits no greater than `maximum`.
// Anything else (blanks, signs, an empty text, a larger value) raises
// ConvertError "'<text>' is not a valid integer value".
std::uint32_t ParseUnsigned(std::string_view text, std::uint32_t maximum);

}  // namespace arbolet
