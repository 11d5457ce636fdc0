/*
 * Lets the sysop pick one area out of a collection, or none, as the host of an echo.
 * ChooseHostArea loads the dialog, has Attach fill it, and runs it with a record that carries the
 * focused index in and out. While it runs, a change of focus in the list redraws the directory
 * line. The collection must not change in the meantime, since the index is turned back into an
 * area only after the dialog has closed.
 */
#include "ui/host_area_dialog.h"

#include <algorithm>

#include "shell/catalogue.h"
#include "tui/commands.h"
#include "ui/dialog_loading.h"
#include "ui/list_commands.h"
#include "ui/record_fields.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpHostArea = 1009;

}  // namespace

HostAreaDialog::HostAreaDialog() : tui::Dialog(tui::Rect(), "") {}

void HostAreaDialog::Attach(AreaCollection& areas, const FileArea* current) {
  directory_ = ReplacePlaceholder(std::make_unique<tui::ParamText>(tui::Rect(), "%s", 1), *this);
  list_ = ReplacePlaceholder(std::make_unique<AreaList>(areas), *this);
  current_ = ReplacePlaceholder(std::make_unique<tui::StaticText>(tui::Rect(), ""), *this);
  if (current_) current_->SetText(current_->RawText() + (current ? current->Name : GetText(250)));
  if (list_) {
    // A null `current` matches no area, and the list then keeps the focus it started with.
    const auto at = std::ranges::find_if(areas, [&](const auto& area) { return area.get() == current; });
    if (at != areas.end()) list_->FocusItem(static_cast<int>(at - areas.begin()));
  }
  ShowDirectory();
}

void HostAreaDialog::ShowDirectory() {
  if (!directory_) return;
  const FileArea* area = list_ ? list_->FocusedArea() : nullptr;
  // An area may have several directories or none; the first is shown, or text 251 when there is
  // none.
  directory_->SetParams({area && !area->DLPath.empty() ? *area->DLPath.begin() : GetText(251)});
  directory_->DrawView();
}

void HostAreaDialog::GetData(tui::Record record) const {
  ValueField field{};
  SetFieldValue(field, static_cast<std::uint32_t>(list_ ? list_->Focused() : 0));
  std::ranges::copy(field, record.begin());
}

void HostAreaDialog::SetData(tui::ConstRecord record) {
  ValueField field{};
  std::copy_n(record.begin(), field.size(), field.begin());
  if (list_) list_->Refresh(static_cast<int>(FieldValue(field)));
  ShowDirectory();
}

void HostAreaDialog::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  // The sender is compared as well, so that another list's focus change is ignored.
  if (event.what == tui::kEventBroadcast && event.message.command == kCmFocusChanged && list_ &&
      event.message.info == list_) {
    ShowDirectory();
  } else if (event.what == tui::kEventCommand && event.message.command == kCmNoHostArea) {
    EndModal(kCmNoHostArea);
    ClearEvent(event);
  }
}

bool ChooseHostArea(tui::Program& program, AreaCollection& areas, FileArea*& host) {
  auto dialog = AdoptDialog(std::make_unique<HostAreaDialog>(), LoadDialog("SELECT_HOST", kHelpHostArea));
  dialog->Attach(areas, host);
  ValueField focused{};
  // The record starts with the focus that Attach set, because SetData moves the list to the index
  // it is given; a zero would put it on the first area.
  SetFieldValue(focused, static_cast<std::uint32_t>(dialog->List() ? dialog->List()->Focused() : 0));
  const tui::Command result = ExecuteDialog(program, std::move(dialog), RecordOf(focused));
  if (result == kCmNoHostArea) {
    host = nullptr;
    return true;
  }
  if (result != tui::kCmOk) return false;
  const std::size_t index = FieldValue(focused);
  // An empty collection ends here: index 0 is not below size 0, and `host` stays as it was.
  if (index >= areas.size()) return false;
  host = areas[index].get();
  return true;
}

}  // namespace arbolet::ui
