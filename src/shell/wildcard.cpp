#include "shell/wildcard.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "text/case_table.h"

namespace arbolet {

namespace {

bool HasWildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

// matches[j] answers whether pattern[i..] matches name[j..], computed from
// the last pattern position back to the first; a row needs only the one
// after it. Index name.size() stands for "name used up", which is also where
// a "?" past the end leaves the name.
bool MatchWildcard(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return true;
  if (!HasWildcards(pattern)) return SameText(pattern, name);

  const std::size_t n = name.size();
  // Names are texts of at most 255 bytes, whose two rows fit on the stack:
  // the finder matches every file of a base against every term of a
  // request, and an allocation per match would cost more than the match.
  constexpr std::size_t kStackRow = 256;
  std::array<char, 2 * kStackRow> stack_rows;
  std::vector<char> heap_rows;
  char* next = stack_rows.data();  // row i + 1
  char* row = next + kStackRow;    // row i
  if (n + 1 > kStackRow) {
    heap_rows.resize(2 * (n + 1));
    next = heap_rows.data();
    row = next + n + 1;
  }
  std::fill(next, next + n + 1, 0);
  next[n] = 1;  // pattern and name both used up
  for (std::size_t i = pattern.size(); i-- > 0;) {
    const char p = UpperChar(pattern[i]);
    if (p == '*') {
      const bool last = i + 1 == pattern.size();
      // The rest of the pattern is tried from j up to the name's last
      // character, never against the empty remainder.
      row[n] = last;
      bool any_later = false;
      for (std::size_t j = n; j-- > 0;) {
        any_later = any_later || next[j];
        row[j] = last || any_later;
      }
    } else if (p == '?') {
      for (std::size_t j = 0; j < n; ++j) row[j] = next[j + 1];
      row[n] = next[n];
    } else {
      for (std::size_t j = 0; j < n; ++j) row[j] = UpperChar(name[j]) == p && next[j + 1];
      row[n] = 0;
    }
    std::swap(row, next);
  }
  return next[0] != 0;
}

}  // namespace arbolet
