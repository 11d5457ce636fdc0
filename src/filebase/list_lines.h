#pragma once
// The lines of a description list or a description file held whole in
// memory: a line ends at a line feed, a carriage return before it is
// dropped, a last line without a line feed counts, and every line is cut to
// 255 characters.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace arbolet {

inline constexpr std::size_t kMaxListLine = 255;

// Calls `take(line)` for each line in order; the views point into
// `contents`.
template <typename Take>
void ForEachListLine(std::string_view contents, Take&& take) {
  std::size_t start = 0;
  while (start < contents.size()) {
    const void* feed = std::memchr(contents.data() + start, '\n', contents.size() - start);
    const std::size_t end =
        feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - contents.data())
             : contents.size();
    std::string_view line = contents.substr(start, end - start);
    if (feed && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    take(line.substr(0, kMaxListLine));
    start = end + 1;
  }
}

}  // namespace arbolet
