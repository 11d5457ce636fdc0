#pragma once
// Input-line history: lists of earlier entries by a history number, newest
// first, owned by the program so that every input line with the same number
// offers the same list for the whole run.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace arbolet::tui {

class HistoryStore {
 public:
  static constexpr std::size_t kMaxEntries = 20;

  // Puts the text at the top of list `id` (moving it there when it is
  // already in the list). Empty texts are not kept.
  void Add(std::uint16_t id, std::string_view text);
  const std::deque<std::string>& Entries(std::uint16_t id) const;

 private:
  std::map<std::uint16_t, std::deque<std::string>> lists_;
};

}  // namespace arbolet::tui
