#pragma once
// The lines of a text file held whole in memory, as the loaders of the
// configuration files read them: a line ends at a line feed, a carriage
// return before it is dropped, and a last line without a line feed counts.
// Lines are taken whole, however long: the writers pad keys to their column
// before a value of up to 255 characters, and the values are what the
// loaders limit, not the lines.

#include <cstddef>
#include <string_view>
#include <vector>

namespace arbolet {

struct TextLine {
  std::string_view Text;  // into the contents
  std::size_t End = 0;    // offset after the line and its line end
};

// The lines of `contents`, which must outlive them.
std::vector<TextLine> SplitTextLines(std::string_view contents);

}  // namespace arbolet
