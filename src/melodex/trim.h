#pragma once
// The two trims of the tool's texts: the fixed-width fields of a tag lose
// their blanks, the lines it writes lose every control character and blank.

#include <string>
#include <string_view>

namespace arbolet::melodex {

// `text` without the blanks (code 32) at both ends.
std::string_view TrimBlanks(std::string_view text);

// `text` without the characters of codes 0 to 32 at both ends.
std::string_view TrimUpToBlank(std::string_view text);

}  // namespace arbolet::melodex
