#pragma once
// The list of file echoes (resource "FILE_ECHOES"): Ins makes a new echo
// and edits it, Del asks and deletes the focused one, Edit (201, Enter)
// edits it, Files (200) browses the area that receives it, Import (202)
// takes echoes from another program's files. Every change is made to the
// area base at once and marks it modified; closing is always allowed.

#include <string>

#include "config/area_base.h"
#include "config/config.h"
#include "tui/program.h"
#include "tui/window.h"
#include "ui/echo_list.h"
#include "ui/list_actions.h"

namespace arbolet::ui {

inline constexpr tui::Command kCmBrowseEchoArea = 200;
inline constexpr tui::Command kCmEditEcho = 201;
inline constexpr tui::Command kCmImportEchoes = 202;

class EchoListDialog : public tui::Dialog {
 public:
  EchoListDialog(AreaBase& base, const Config& config, FilesAction browse, ImportAction import);

  // Replaces the placeholder of the adopted dialog with the list.
  void Attach();
  EchoList* List() const { return list_; }
  bool Changed() const { return changed_; }

  void HandleEvent(tui::Event& event) override;
  bool Valid(tui::Command command) override;

 private:
  void NewEcho();
  void DeleteEcho();
  void EditFocused();
  void Browse();
  void Import();
  void Focus(const FileEcho* echo);

  AreaBase& base_;
  const Config& config_;
  FilesAction browse_;
  ImportAction import_;
  EchoList* list_ = nullptr;
  bool changed_ = false;
};

// The tag of a new echo: catalogue text 256, or while an echo has that tag,
// text 256 followed by " (1)", " (2)", ...
std::string NewEchoTag(const AreaBase& base);

// Loads the list of echoes and runs it on `base`.
void EditEchoes(tui::Program& program, AreaBase& base, const Config& config, FilesAction browse, ImportAction import);

}  // namespace arbolet::ui
