/*
 * Cuts a text into views of its lines in one pass, copying nothing.
 */
#include "config/text_lines.h"

namespace arbolet {

std::vector<TextLine> SplitTextLines(std::string_view contents) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (start < contents.size()) {
    const std::size_t feed = contents.find('\n', start);
    const std::size_t stop = feed == std::string_view::npos ? contents.size() : feed;
    std::string_view text = contents.substr(start, stop - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // The offset takes in the line end that the view leaves out: in "ab\r\nc" the first line is
    // "ab" and its End is 4.
    const std::size_t end = feed == std::string_view::npos ? contents.size() : feed + 1;
    lines.push_back({text, end});
    start = end;
  }
  return lines;
}

}  // namespace arbolet
