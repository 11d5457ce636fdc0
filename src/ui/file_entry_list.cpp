/*
 * Shows a description list as rows of a pick list, where the row number is the index of the entry.
 * The list is only pointed to, so it must outlive this view, and Refresh has to follow a change of
 * its size.
 */
#include "ui/file_entry_list.h"

#include <algorithm>

namespace arbolet::ui {

std::string CommentBar() { return "\xFE" + std::string(12, '\xC4') + "\xFE"; }

FileEntryList::FileEntryList(DescriptionList& entries) : entries_(&entries) {
  SetRange(static_cast<int>(entries.Size()));
}

FileEntry* FileEntryList::FocusedEntry() const {
  const int item = Focused();
  // The range may lag behind the entries until Refresh, so the index is checked against both.
  if (Range() == 0 || item < 0 || static_cast<std::size_t>(item) >= entries_->Size()) return nullptr;
  return &entries_->At(static_cast<std::size_t>(item));
}

void FileEntryList::Refresh(int item) {
  SetRange(static_cast<int>(entries_->Size()));
  // With three entries left, item 3 becomes 2; an empty list gives 0.
  FocusItem(std::clamp(item, 0, std::max(0, Range() - 1)));
  DrawView();
}

std::string FileEntryList::GetText(int item, int max_length) const {
  if (item < 0 || static_cast<std::size_t>(item) >= entries_->Size()) return {};
  const FileEntry& entry = entries_->At(static_cast<std::size_t>(item));
  const std::string text = entry.IsComment() ? CommentBar() : entry.FileName;
  return text.substr(0, static_cast<std::size_t>(std::max(0, max_length)));
}

void FileEntryList::SwapItems(int first, int second) {
  // Neighbours: the later one is taken out and put back before the other.
  const auto later = static_cast<std::size_t>(std::max(first, second));
  // Swapping 1 and 2 takes out entry 2 and inserts it at 1. This is a swap for adjacent rows only.
  entries_->Insert(later - 1, entries_->Take(later));
}

}  // namespace arbolet::ui
