#pragma once
// The lines of a script file. A script is plain CP866 text with lines ended
// by LF (a CR before the LF is dropped), each cut to 255 characters. Loaded
// as a script, every line loses its leading and trailing blanks and control
// characters and empty lines are dropped; a file that an Include statement
// brings in keeps its lines as they stand, empty ones included.

#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

inline constexpr std::size_t kMaxScriptLineLength = 255;

// The lines of a script file's contents, trimmed, without empty lines.
std::vector<std::string> ScriptLines(std::string_view contents);
// The lines of an included file's contents, as they stand.
std::vector<std::string> IncludedLines(std::string_view contents);

}  // namespace arbolet
