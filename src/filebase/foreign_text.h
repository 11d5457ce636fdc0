#pragma once
// Texts from the files of other programs, as the log shows them. A name or
// a line that an import refuses is logged so that the sysop can find it,
// but its bytes come from elsewhere: a control character (an escape
// sequence among them) would reach the terminal of whoever reads the log.

#include <string>
#include <string_view>

namespace arbolet {

// The text with every control character (codes 0 to 31 and 127) shown as
// "?".
std::string Printable(std::string_view text);

}  // namespace arbolet
