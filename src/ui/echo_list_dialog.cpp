/*
 * Runs a list over the area base's echoes and turns its commands into changes of the base.
 * EditEchoes loads the dialog, puts in the list with Attach and executes it; HandleEvent then
 * sends each command to its handler. Handlers that change the base set changed_ and refresh the
 * list, which reads the base's own collection, and Valid passes the flag on to the base.
 */
#include "ui/echo_list_dialog.h"

#include <algorithm>

#include "shell/catalogue.h"
#include "tui/commands.h"
#include "tui/message_box.h"
#include "ui/dialog_loading.h"
#include "ui/echo_dialog.h"
#include "ui/list_commands.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpEchoList = 1013;

}  // namespace

std::string NewEchoTag(const AreaBase& base) {
  const std::string& stem = GetText(256);
  std::string tag = stem;
  // Ends at the first free tag: with the stem and "stem (1)" both taken, the result is "stem (2)".
  for (int n = 1; base.FindEcho(tag); ++n) tag = stem + " (" + std::to_string(n) + ")";
  return tag;
}

EchoListDialog::EchoListDialog(AreaBase& base, const Config& config, FilesAction browse, ImportAction import)
    : tui::Dialog(tui::Rect(), ""), base_(base), config_(config), browse_(std::move(browse)),
      import_(std::move(import)) {}

void EchoListDialog::Attach() { list_ = ReplacePlaceholder(std::make_unique<EchoList>(base_.Echoes()), *this); }

// Finds the echo by its address, because a rename can move it to another index; if it is not
// found, the focused index stays.
void EchoListDialog::Focus(const FileEcho* echo) {
  const auto& echoes = base_.Echoes();
  const auto at = std::ranges::find_if(echoes, [&](const auto& held) { return held.get() == echo; });
  list_->Refresh(at == echoes.end() ? list_->Focused() : static_cast<int>(at - echoes.begin()));
}

void EchoListDialog::NewEcho() {
  tui::Program* program = Root();
  if (!program) return;
  if (const FileEcho* echo = EditNewEcho(*program, base_, config_, NewEchoTag(base_))) {
    changed_ = true;
    Focus(echo);
  }
}

void EchoListDialog::DeleteEcho() {
  FileEcho* echo = list_->FocusedEcho();
  tui::Program* program = Root();
  if (!echo || !program) return;
  if (tui::MessageBox(*program, FormatText(257, {echo->EchoTag}), tui::MessageBoxKind::kConfirmation,
                      tui::kMessageYes | tui::kMessageNo | tui::kMessageCancel) != tui::kCmYes)
    return;
  // Read before the removal. The owner that TakeEcho returns is dropped, which destroys the echo,
  // so `echo` must not be used afterwards; the same index then focuses the one that followed.
  const int at = list_->Focused();
  base_.TakeEcho(*echo);
  changed_ = true;
  list_->Refresh(at);
}

void EchoListDialog::EditFocused() {
  FileEcho* echo = list_->FocusedEcho();
  tui::Program* program = Root();
  if (!echo || !program) return;
  if (EditEcho(*program, base_, config_, *echo)) {
    changed_ = true;
    Focus(echo);
  }
}

void EchoListDialog::Browse() {
  const FileEcho* echo = list_->FocusedEcho();
  if (echo && echo->Area && browse_) browse_(*echo->Area);
}

void EchoListDialog::Import() {
  if (import_ && import_()) {
    changed_ = true;
    list_->Refresh(0);
  }
}

void EchoListDialog::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  // The handlers use list_ unchecked, and it is null until Attach. An event the base class has
  // already cleared is not handled again.
  if (event.what != tui::kEventCommand || !list_) return;
  switch (event.message.command) {
    case kCmInsertItem: NewEcho(); break;
    case kCmDeleteItem: DeleteEcho(); break;
    case kCmEditEcho: EditFocused(); break;
    case kCmBrowseEchoArea: Browse(); break;
    case kCmImportEchoes: Import(); break;
    default: return;
  }
  ClearEvent(event);
}

bool EchoListDialog::Valid(tui::Command command) {
  // Done for whatever command is asked about, before the base class gives its answer.
  if (changed_) base_.Modified = true;
  return tui::Dialog::Valid(command);
}

void EditEchoes(tui::Program& program, AreaBase& base, const Config& config, FilesAction browse, ImportAction import) {
  auto dialog = AdoptDialog(std::make_unique<EchoListDialog>(base, config, std::move(browse), std::move(import)),
                            LoadDialog("FILE_ECHOES", kHelpEchoList));
  dialog->Attach();
  ExecuteDialog(program, std::move(dialog));
}

}  // namespace arbolet::ui
