#pragma once
// The change-directory dialog: a field with the directory's name and its
// history, and the directory tree: the path from the root down to the
// current directory, then its subdirectories. Enter or a double click on an
// entry (or the Chdir button) moves into it; Revert goes back to where the
// dialog started. OK makes the name in the field the process's current
// directory, or says that it is not one and stays open.

#include <cstdint>
#include <string>
#include <vector>

#include "tui/list_viewer.h"
#include "tui/window.h"

namespace arbolet::tui {

class InputLine;
struct ToolkitTexts;

class DirectoryList : public ListViewer {
 public:
  DirectoryList(const Rect& bounds, ScrollBar* vertical);

  // Shows the tree for `directory` (absolute) and focuses it. Taken by
  // value: callers pass one of the list's own paths.
  void ShowDirectory(std::string directory);
  // The full path of an entry.
  const std::string& PathOf(int item) const { return entries_[static_cast<std::size_t>(item)].path; }
  int Count() const { return static_cast<int>(entries_.size()); }

  std::string GetText(int item, int max_length) const override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;

 private:
  struct Entry {
    std::string text;
    std::string path;
  };
  std::vector<Entry> entries_;
};

class ChangeDirDialog : public Dialog {
 public:
  ChangeDirDialog(std::uint16_t history_id, const ToolkitTexts& texts);

  void HandleEvent(Event& event) override;
  bool Valid(Command command) override;

 private:
  void MoveTo(std::string directory);

  std::string start_;
  std::string invalid_text_;
  InputLine* name_;
  DirectoryList* tree_;
};

}  // namespace arbolet::tui
