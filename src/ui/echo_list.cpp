/*
 * Shows the tags of a collection of echoes that it only points to, so the collection must outlive
 * the list and Refresh must follow each change to it.
 */
#include "ui/echo_list.h"

#include <algorithm>

namespace arbolet::ui {

EchoList::EchoList(const EchoCollection& echoes) : echoes_(&echoes) { Refresh(0); }

void EchoList::Refresh(int focused) {
  SetRange(static_cast<int>(echoes_->size()));
  // A focus past the end, as after deleting the last of three (index 2), is clamped to the new
  // last item (1).
  if (Range() > 0) FocusItem(std::clamp(focused, 0, Range() - 1));
  DrawView();
}

FileEcho* EchoList::FocusedEcho() const {
  const int item = Focused();
  if (Range() == 0 || item < 0 || item >= static_cast<int>(echoes_->size())) return nullptr;
  return (*echoes_)[static_cast<std::size_t>(item)].get();
}

std::string EchoList::GetText(int item, int max_length) const {
  if (item < 0 || item >= static_cast<int>(echoes_->size())) return std::string();
  return (*echoes_)[static_cast<std::size_t>(item)]->EchoTag.substr(0,
                                                                     static_cast<std::size_t>(std::max(0, max_length)));
}

}  // namespace arbolet::ui
