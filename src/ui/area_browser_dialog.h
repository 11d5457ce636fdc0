#pragma once
// The file-area browser (resource "AREA_PANE"): the description list of
// one file area beside an editor for the focused entry's description, with
// an information line above it. The sysop edits descriptions, views a file
// (200), moves it to another area (201), deletes it (202), inserts a
// comment block (203, only where the area uses comments of their own),
// shows the entry again (204) and edits the viewer list (205).
//
// Edits go to the area's entries in memory at once; the list file is
// written when the browser closes and the sysop says Yes to saving it.
// Saying No reads the list back from the file, so that no later write of
// the list (another move, a GEN run) stores what the sysop refused. A list
// that did not load whole is never written: the browser says so instead.
// Files are deleted and moved on disk at once.

#include <string>

#include "config/area_base.h"
#include "config/config.h"
#include "tui/program.h"
#include "tui/window.h"

namespace arbolet::tui {
class Editor;
class Indicator;
class ParamText;
class ScrollBar;
}  // namespace arbolet::tui

namespace arbolet::ui {

class FileEntryList;

// Commands of the browser's buttons.
inline constexpr tui::Command kCmViewFile = 200;
inline constexpr tui::Command kCmMoveFile = 201;
inline constexpr tui::Command kCmDeleteFile = 202;
inline constexpr tui::Command kCmInsertComment = 203;
inline constexpr tui::Command kCmShowEntry = 204;
inline constexpr tui::Command kCmEditViewers = 205;

class AreaBrowserDialog : public tui::Dialog {
 public:
  AreaBrowserDialog(tui::Program& program, Config& config, AreaBase& base, FileArea& area);

  // Replaces the placeholders of the adopted dialog (the information line,
  // the editor, the list), adds the editor's scroll bars and position
  // indicator, and shows the first entry.
  void Attach();

  FileEntryList* List() const { return list_; }
  tui::Editor* DescriptionEditor() const { return editor_; }
  tui::ParamText* InfoLine() const { return info_; }
  const std::string& InfoText() const { return info_text_; }
  tui::ScrollBar* VerticalBar() const { return vertical_; }
  tui::ScrollBar* HorizontalBar() const { return horizontal_; }
  tui::Indicator* PositionIndicator() const { return indicator_; }
  bool Modified() const { return modified_; }

  void HandleEvent(tui::Event& event) override;
  // Closing (OK, Cancel, the close box) commits the description and, when
  // the list changed, asks whether to save it (catalogue text 214).
  bool Valid(tui::Command command) override;

 private:
  // Shows the focused entry in the information line and the editor.
  void ShowFocused();
  // Puts the editor's text into the entry it shows, when it was edited.
  void Commit();
  // The focused index when an entry is focused, else -1.
  int FocusedIndex() const;
  void MoveFocused();
  void DeleteFocused();
  void InsertComment();
  bool SaveOnClose();

  tui::Program& program_;
  Config& config_;
  AreaBase& base_;
  FileArea& area_;
  FileEntryList* list_ = nullptr;
  tui::Editor* editor_ = nullptr;
  tui::ParamText* info_ = nullptr;
  tui::ScrollBar* vertical_ = nullptr;
  tui::ScrollBar* horizontal_ = nullptr;
  tui::Indicator* indicator_ = nullptr;
  std::string info_text_;
  // The entry whose description the editor holds; null when none.
  FileEntry* shown_ = nullptr;
  bool modified_ = false;
};

// Opens the browser on the area (nothing when there is none): reads its
// list when it is not read yet and looks its files up on disk once, then
// runs the browser with the area's name as its title.
void BrowseArea(tui::Program& program, Config& config, AreaBase& base, FileArea* area);

}  // namespace arbolet::ui
