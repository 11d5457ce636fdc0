/*
 * Edits the configuration's Avail entries through a list and a set of fields for the focused one.
 * Fill copies an entry into the fields, and Apply carries them back after its checks. New and
 * Delete change the number of entries instead. Field edits reach the configuration only through
 * Apply.
 */
#include "ui/avail_setup_dialog.h"

#include "config/config_lines.h"
#include "config/program_path.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"
#include "shell/try_reporting.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "ui/dialog_loading.h"
#include "ui/list_commands.h"
#include "ui/setup_values.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpAvail = 1036;

bool IsEmptyAddress(const FtnAddress& address) { return address == FtnAddress{}; }

}  // namespace

void AvailSetupDialog::Attach(Config& config) {
  AttachList(config, config.Avail, [](const AvailEntry& entry) { return entry.Address.ToText(); }, true);
}

void AvailSetupDialog::Fill() {
  // With nothing focused, the fresh record goes to the dialog as it is, so values of an earlier
  // entry don't stay in the fields.
  AvailRecord record;
  if (const AvailEntry* entry = list_ ? list_->FocusedRecord() : nullptr) {
    record.Address.Set(entry->Address.ToText());
    record.FileName.Set(entry->FileName);
    record.Flags.Set(entry->Inactive ? kBoxInactive : 0);
  }
  SetData(AsRecord(record));
}

void AvailSetupDialog::New() {
  std::vector<AvailEntry>& avail = config_->Avail;
  // A default address marks an entry not yet filled in. Refusing a second one also keeps addresses
  // distinct, as Apply does.
  for (const AvailEntry& entry : avail)
    if (IsEmptyAddress(entry.Address)) return;
  const int at = avail.empty() ? 0 : list_->Focused();
  avail.insert(avail.begin() + at, AvailEntry{});
  Stored(at);
}

void AvailSetupDialog::Apply() {
  AvailEntry* focused = list_->FocusedRecord();
  if (!focused) return;
  AvailRecord record;
  GetData(AsRecord(record));
  const std::string address_text(TrimControls(record.Address.Get()));
  // The values are gathered in a separate entry, so a refusal at any check below leaves the
  // focused one as it was.
  AvailEntry typed;
  if (!FtnAddress::TryParse(address_text, typed.Address)) {
    ReportError(FormatText(610, {address_text}));
    return;
  }
  for (const AvailEntry& entry : config_->Avail)
    if (&entry != focused && entry.Address == typed.Address) {
      ReportError(FormatText(657, {address_text}));
      return;
    }
  typed.FileName = record.FileName.Get();
  typed.Inactive = record.Flags.Has(kBoxInactive);
  if (!TryReporting([&] {
        CheckStoredText("FileName", typed.FileName, {{.Required = true, .InRecordLine = true}, 255, std::nullopt});
        CheckAvailWritable("", typed);
      }))
    return;
  // An address without a link is only pointed out and Apply goes on, whereas a missing file below
  // ends it with nothing stored.
  if (!config_->FindLink(typed.Address))
    MessageBox(FormatText(656, {address_text}), MessageKind::kInformation, kButtonOk);
  // ProgramPath is applied for this check only; the name is stored as typed.
  if (!platform::FileExists(ProgramPath(typed.FileName))) {
    ReportError(FormatText(402, {typed.FileName}));
    return;
  }
  *focused = std::move(typed);
  config_->Modified = true;
  list_->DrawView();
}

void AvailSetupDialog::Delete() {
  const AvailEntry* entry = list_->FocusedRecord();
  if (!entry) return;
  if (MessageBox(FormatText(158, {entry->Address.ToText()}), MessageKind::kConfirmation,
                 kButtonYes | kButtonNo | kButtonCancel) != MessageResult::kYes)
    return;
  EraseFocused();
}

void AvailSetupDialog::HandleCommand(tui::Event& event) {
  switch (event.message.command) {
    // The event is cleared before the action runs, so the command counts as handled even when the
    // action refuses.
    case kCmInsertItem: ClearEvent(event); New(); break;
    case kCmReplaceItem: ClearEvent(event); Apply(); break;
    case kCmDeleteItem: ClearEvent(event); Delete(); break;
    default: break;
  }
}

void RunAvailSetup(tui::Program& program, Config& config) {
  auto dialog = AdoptDialog(std::make_unique<AvailSetupDialog>(), LoadDialog("SETUP_AVAIL", kHelpAvail));
  dialog->Attach(config);
  ExecuteDialog(program, std::move(dialog));
}

}  // namespace arbolet::ui
