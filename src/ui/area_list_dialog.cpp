/*
 * Edits the area base through a list whose rows are the base's own collection, so an index in the
 * list is also an index in the base. Commands reach HandleEvent, which calls one action for each;
 * an action that changed something sets changed_ and shows the list again. Valid later passes
 * changed_ and any moved order on to the base's Modified flag. Attach must run once the loaded
 * dialog has been adopted, since the actions work through list_.
 */
#include "ui/area_list_dialog.h"

#include <algorithm>

#include "shell/catalogue.h"
#include "tui/commands.h"
#include "tui/message_box.h"
#include "ui/area_dialog.h"
#include "ui/dialog_loading.h"
#include "ui/list_commands.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpAreaList = 1011;

}  // namespace

std::string NewAreaName(const AreaBase& base) {
  const std::string& stem = GetText(217);
  std::string name = stem;
  // With the stem and "stem (1)" both taken, the loop stops at "stem (2)". The number is added to
  // the stem each time, not to the previous try.
  for (int n = 1; base.FindArea(name); ++n) name = stem + " (" + std::to_string(n) + ")";
  return name;
}

AreaListDialog::AreaListDialog(AreaBase& base, FilesAction browse, ImportAction import)
    : tui::Dialog(tui::Rect(), ""), base_(base), browse_(std::move(browse)), import_(std::move(import)) {}

void AreaListDialog::Attach() { list_ = ReplacePlaceholder(std::make_unique<AreaList>(base_.Areas()), *this); }

void AreaListDialog::NewArea() {
  tui::Program* program = Root();
  if (!program) return;
  const FileArea* model = list_->FocusedArea();
  std::unique_ptr<FileArea> area = model ? NewAreaLike(*model) : std::make_unique<FileArea>();
  area->Name = NewAreaName(base_);
  // Inserting at the focused index pushes the model area down one place. An empty list has no
  // model, so the index is the size, 0.
  const int at = model ? list_->Focused() : static_cast<int>(base_.Areas().size());
  if (EditNewArea(*program, base_, std::move(area), static_cast<std::size_t>(at))) {
    changed_ = true;
    list_->Refresh(at);
  }
}

void AreaListDialog::DeleteArea() {
  FileArea* area = list_->FocusedArea();
  tui::Program* program = Root();
  if (!area || !program) return;
  // Echoes refer to their area by pointer, so erasing one still in use would leave an echo
  // pointing at a destroyed area. The first such echo is named in the message and the deletion
  // ends there.
  for (const auto& echo : base_.Echoes()) {
    if (echo->Area != area) continue;
    tui::MessageBox(*program, FormatText(218, {echo->EchoTag}), tui::MessageBoxKind::kWarning, tui::kMessageOk);
    return;
  }
  if (tui::MessageBox(*program, FormatText(219, {area->Name}), tui::MessageBoxKind::kConfirmation,
                      tui::kMessageYes | tui::kMessageNo | tui::kMessageCancel) != tui::kCmYes)
    return;
  const int at = list_->Focused();
  auto& areas = base_.Areas();
  // This destroys the FileArea, so the pointer taken above must not be used from here on.
  areas.erase(areas.begin() + at);
  base_.Modified = true;
  changed_ = true;
  list_->Refresh(at);
}

void AreaListDialog::EditFocused() {
  FileArea* area = list_->FocusedArea();
  tui::Program* program = Root();
  if (!area || !program) return;
  if (EditArea(*program, base_, *area)) {
    changed_ = true;
    list_->Refresh(list_->Focused());
  }
}

void AreaListDialog::Browse() {
  if (FileArea* area = list_->FocusedArea(); area && browse_) browse_(*area);
}

void AreaListDialog::Import() {
  // The focus goes back to the top only when the import reports a change; without an import action
  // the command does nothing.
  if (import_ && import_()) {
    changed_ = true;
    list_->Reload();
  }
}

void AreaListDialog::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  if (event.what != tui::kEventCommand || !list_) return;
  switch (event.message.command) {
    case kCmInsertItem: NewArea(); break;
    case kCmDeleteItem: DeleteArea(); break;
    case kCmEditArea: EditFocused(); break;
    case kCmBrowseArea: Browse(); break;
    case kCmImportAreas: Import(); break;
    // Returning here leaves an unknown command uncleared for other handlers.
    default: return;
  }
  ClearEvent(event);
}

bool AreaListDialog::Valid(tui::Command command) {
  // Moves are made directly in the collection without setting changed_, so the list is asked about
  // them here.
  if (changed_ || (list_ && list_->OrderChanged())) base_.Modified = true;
  return tui::Dialog::Valid(command);
}

void EditAreas(tui::Program& program, AreaBase& base, FilesAction browse, ImportAction import) {
  auto dialog = AdoptDialog(std::make_unique<AreaListDialog>(base, std::move(browse), std::move(import)),
                            LoadDialog("FILE_AREAS", kHelpAreaList));
  dialog->Attach();
  ExecuteDialog(program, std::move(dialog));
}

}  // namespace arbolet::ui
