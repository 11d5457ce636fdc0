/*
 * Runs a setup dialog on the caller's record and lets OK or Yes close it only after the check has
 * accepted what the controls hold.
 */
#include "ui/settings_dialog.h"

#include "shell/catalogue.h"
#include "shell/try_reporting.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "tui/commands.h"
#include "ui/dialog_loading.h"

namespace arbolet::ui {

SettingsDialog::SettingsDialog() : tui::Dialog(tui::Rect(), "") {}

bool SettingsDialog::Valid(tui::Command command) {
  if (!tui::Dialog::Valid(command)) return false;
  // Cancel and other commands leave without a check, so bad input never traps the sysop.
  if ((command != tui::kCmOk && command != tui::kCmYes) || !check_) return true;
  std::vector<std::uint8_t> record(DataSize());
  GetData(record);
  return TryReporting([&] { check_(record); });
}

bool RunSettingsDialog(tui::Program& program, std::string_view name, std::uint16_t help_context, tui::Record record,
                       SettingsDialog::Check check) {
  auto dialog = AdoptDialog(std::make_unique<SettingsDialog>(), LoadDialog(name, help_context));
  // The controls and the record must agree in size to the byte, or fields would land in the wrong
  // places.
  if (dialog->DataSize() != record.size())
    throw Error(FormatText(1246, {name, FormatText(1252, {static_cast<int>(dialog->DataSize()),
                                                         static_cast<int>(record.size())})}));
  dialog->SetCheck(std::move(check));
  return ExecuteDialog(program, std::move(dialog), record) == tui::kCmOk;
}

}  // namespace arbolet::ui
