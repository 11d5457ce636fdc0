#pragma once
// The lines of a text file held whole in memory, as the loaders of the
// configuration files read them: a line ends at a line feed, a carriage
// return before it is dropped, a last line without a line feed counts, and
// every line is cut to 255 characters.

#include <cstddef>
#include <string_view>
#include <vector>

namespace arbolet {

struct TextLine {
  std::string_view Text;  // into the contents; at most 255 characters
  std::size_t End = 0;    // offset after the line and its line end
};

// The lines of `contents`, which must outlive them.
std::vector<TextLine> SplitTextLines(std::string_view contents);

}  // namespace arbolet
