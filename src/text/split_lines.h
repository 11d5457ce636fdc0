#pragma once
// The lines of a text held whole in memory, as every reader of the
// program's text files takes them: a line ends at a line feed, a carriage
// return right before it is dropped, a last line without a line feed is a
// line too, and the empty rest after a final line feed is not.

#include <string_view>
#include <vector>

namespace arbolet {

// The lines of `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace arbolet
