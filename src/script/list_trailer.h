#pragma once
// The box every generated file list ends with: the program's name in block
// letters, a credit line and the date of the list.

#include <string>
#include <vector>

namespace arbolet {

// The seven lines of the trailer (the first and the last are empty), for a
// list made on `date_text` (dd-Mon-yy).
std::vector<std::string> ListTrailer(const std::string& date_text);

}  // namespace arbolet
