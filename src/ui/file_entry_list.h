#pragma once
// The list of an area's description list in the file-area browser: one
// line per entry, the file's name, or for a comment block a bar
// ("■────────────■"). Moving an entry up or down (Shift-Up, Shift-Down)
// reorders the area's entries themselves.

#include <string>

#include "config/description_list.h"
#include "ui/pick_list.h"

namespace arbolet::ui {

class FileEntryList : public PickList {
 public:
  // The entries shown (not owned).
  explicit FileEntryList(DescriptionList& entries);

  DescriptionList& Entries() const { return *entries_; }
  // The focused entry, or null when the list is empty.
  FileEntry* FocusedEntry() const;
  // Takes a new size of the list (after an entry came or went) and
  // focuses `item`, kept inside the list.
  void Refresh(int item);

  std::string GetText(int item, int max_length) const override;

 protected:
  void SwapItems(int first, int second) override;

 private:
  DescriptionList* entries_;
};

// The text that stands for a comment block in the list.
std::string CommentBar();

}  // namespace arbolet::ui
