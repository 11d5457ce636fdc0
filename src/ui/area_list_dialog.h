#pragma once
// The list of file areas (resource "FILE_AREAS"): Ins makes a new area
// (set up like the focused one, placed before it) and edits it, Del asks
// and deletes the focused area unless an echo puts its files there, Edit
// (151, Enter) edits it, Files (150) browses it, Import (152) takes areas
// from another program's files, Shift-Up and Shift-Down move it. Every
// change is made to the area base at once and marks it modified (a move
// when the list closes); closing is always allowed.

#include <string>

#include "config/area_base.h"
#include "tui/program.h"
#include "tui/window.h"
#include "ui/area_list.h"
#include "ui/list_actions.h"

namespace arbolet::ui {

inline constexpr tui::Command kCmBrowseArea = 150;
inline constexpr tui::Command kCmEditArea = 151;
inline constexpr tui::Command kCmImportAreas = 152;

class AreaListDialog : public tui::Dialog {
 public:
  AreaListDialog(AreaBase& base, FilesAction browse, ImportAction import);

  // Replaces the placeholder of the adopted dialog with the list.
  void Attach();
  AreaList* List() const { return list_; }
  bool Changed() const { return changed_; }

  void HandleEvent(tui::Event& event) override;
  bool Valid(tui::Command command) override;

 private:
  void NewArea();
  void DeleteArea();
  void EditFocused();
  void Browse();
  void Import();

  AreaBase& base_;
  FilesAction browse_;
  ImportAction import_;
  AreaList* list_ = nullptr;
  bool changed_ = false;
};

// The name of a new area: catalogue text 217, or while an area has that
// name, text 217 followed by " (1)", " (2)", ...
std::string NewAreaName(const AreaBase& base);

// Loads the list of areas and runs it on `base`.
void EditAreas(tui::Program& program, AreaBase& base, FilesAction browse, ImportAction import);

}  // namespace arbolet::ui
