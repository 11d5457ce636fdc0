/*
 * Keeps a bounded list of distinct texts per number; Add erases an equal entry before pushing to
 * the front.
 */
#include "tui/history.h"

#include <algorithm>

namespace arbolet::tui {

void HistoryStore::Add(std::uint16_t id, std::string_view text) {
  if (text.empty()) return;
  std::deque<std::string>& list = lists_[id];
  const auto found = std::find(list.begin(), list.end(), text);
  if (found != list.end()) list.erase(found);
  list.emplace_front(text);
  while (list.size() > kMaxEntries) list.pop_back();
}

const std::deque<std::string>& HistoryStore::Entries(std::uint16_t id) const {
  // An unknown number yields this shared empty list, so reading never creates one.
  static const std::deque<std::string> kNone;
  const auto found = lists_.find(id);
  return found == lists_.end() ? kNone : found->second;
}

}  // namespace arbolet::tui
