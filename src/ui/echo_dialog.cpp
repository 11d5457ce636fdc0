/*
 * An echo is edited through two channels: the record carries tag, check boxes and state, while
 * EchoEdits carries the host area, links and hooks that the sub-dialogs change. EditEcho and
 * EditNewEcho run the same dialog by way of RunEchoDialog. Valid holds back OK while Problem finds
 * something wrong. After OK the callers set the tag themselves and Store writes the rest, so
 * giving up leaves the echo as it was.
 */
#include "ui/echo_dialog.h"

#include <algorithm>

#include "config/stored_text.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"
#include "text/error.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "tui/message_box.h"
#include "ui/dialog_loading.h"
#include "ui/host_area_dialog.h"
#include "ui/link_mark_dialog.h"
#include "ui/string_list_dialog.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpEcho = 1012;
constexpr std::uint16_t kHelpHooks = 1032;
// The check boxes the dialog shows; KeepDupes, which it does not, stays as
// it is stored.
constexpr std::uint32_t kShownParanoia = kIgnoreReplaces | kUseCRC;

EchoEdits EditsOf(const FileEcho& echo) { return {echo.Area, echo.Uplinks, echo.Downlinks, echo.Hooks}; }

// An echo without a host area shows catalogue text 250 in place of a name.
EchoRecord EchoRecordOf(const FileEcho& echo) {
  EchoRecord record;
  SetFieldText(record.Tag, echo.EchoTag);
  SetFieldText(record.Host, echo.Area ? echo.Area->Name : GetText(250));
  SetFieldValue(record.Paranoia, echo.Paranoia & kShownParanoia);
  SetFieldValue(record.State, static_cast<std::uint32_t>(echo.State));
  return record;
}

// The record's Host is display text and is not read back; edits.Area decides the host. The tag is
// left to the callers.
void Store(FileEcho& echo, const EchoRecord& record, EchoEdits edits) {
  // Bits without a check box survive: clearing both boxes of an echo stored with kUseCRC and
  // KeepDupes leaves KeepDupes.
  echo.Paranoia = (echo.Paranoia & ~kShownParanoia) | (FieldValue(record.Paranoia) & kShownParanoia);
  // A value above kDown matches no state, and the echo then keeps the one it has.
  if (const std::uint32_t state = FieldValue(record.State); state <= static_cast<std::uint32_t>(EchoState::kDown))
    echo.State = static_cast<EchoState>(state);
  echo.Area = edits.Area;
  echo.Uplinks = std::move(edits.Uplinks);
  echo.Downlinks = std::move(edits.Downlinks);
  echo.Hooks = std::move(edits.Hooks);
}

// Runs the dialog; on OK gives the record and the edits.
std::optional<std::pair<EchoRecord, EchoEdits>> RunEchoDialog(tui::Program& program, AreaBase& base,
                                                               const Config& config, const FileEcho& echo) {
  auto dialog = AdoptDialog(std::make_unique<EchoDialog>(base, config, echo), LoadDialog("SETUP_FE", kHelpEcho));
  dialog->Attach();
  EchoRecord record = EchoRecordOf(echo);
  // The size is compared after Attach, since the host line has to be in place before the dialog
  // has its final record.
  RequireRecordSize(*dialog, sizeof record, "SETUP_FE");
  const tui::Command result = program.ExecuteDialog(dialog, RecordOf(record));
  if (result != tui::kCmOk) return std::nullopt;
  // The edits are copied out because the dialog is destroyed on return.
  return std::make_pair(record, dialog->Edits());
}

}  // namespace

std::string EchoTagOf(const EchoRecord& record) { return std::string(TrimControls(FieldText(record.Tag))); }

EchoDialog::EchoDialog(AreaBase& base, const Config& config, const FileEcho& echo)
    : tui::Dialog(tui::Rect(), ""), base_(base), config_(config), echo_(echo), edits_(EditsOf(echo)) {}

// Must run after AdoptDialog, which brings in the placeholder that is replaced here.
void EchoDialog::Attach() {
  host_ = ReplacePlaceholder(std::make_unique<tui::InputLine>(tui::Rect(), 255), *this);
  // The host cannot be typed in; it changes through kCmChooseHost.
  if (host_) host_->SetState(tui::kStateDisabled, true);
  ShowHost();
}

void EchoDialog::ShowHost() {
  if (!host_) return;
  host_->SetText(edits_.Area ? edits_.Area->Name : GetText(250));
  host_->DrawView();
}

EchoRecord EchoDialog::CurrentRecord() const {
  EchoRecord record;
  GetData(RecordOf(record));
  return record;
}

std::optional<std::string> EchoDialog::Problem(const EchoRecord& record) const {
  // What the echo holds already passes: it came from the file, or the
  // writer will say why it cannot go back.
  const std::string tag = EchoTagOf(record);
  if (tag != echo_.EchoTag)
    if (std::optional<std::string> problem = StoredTextProblem(tag, {.Required = true}))
      return FormatText(1246, {"EchoTag", *problem});
  // An edited echo finds itself under its own tag, which is no clash. A new echo is not in the
  // base yet, so a match there is another one.
  if (const FileEcho* other = base_.FindEcho(tag); other && other != &echo_) return GetText(255);
  for (const std::string& hook : edits_.Hooks) {
    // Hooks that the echo already had are passed over; just the added or changed ones are checked.
    if (std::ranges::find(echo_.Hooks, hook) != echo_.Hooks.end()) continue;
    if (std::optional<std::string> problem = StoredTextProblem(hook, {.Required = true}))
      return FormatText(1246, {"Hook", *problem});
  }
  return std::nullopt;
}

void EchoDialog::SetData(tui::ConstRecord record) {
  tui::Dialog::SetData(record);
  // The record has just filled the host line too, so it is set again from the edits, which are
  // what Store will use.
  ShowHost();
}

void EchoDialog::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  if (event.what != tui::kEventCommand) return;
  tui::Program* program = Root();
  if (!program) return;
  switch (event.message.command) {
    case kCmEditUplinks: MarkLinks(*program, config_, edits_.Uplinks, GetText(252)); break;
    case kCmEditDownlinks: MarkLinks(*program, config_, edits_.Downlinks, GetText(253)); break;
    case kCmEditHooks: EditStringList(*program, kHelpHooks, edits_.Hooks, GetText(254)); break;
    case kCmChooseHost:
      // With no areas there is nothing to choose from, and the command is used up without a
      // dialog.
      if (!base_.Areas().empty() && ChooseHostArea(*program, base_.Areas(), edits_.Area)) ShowHost();
      break;
    // Foreign commands leave without being cleared, so that others can still handle them.
    default: return;
  }
  ClearEvent(event);
}

// Only OK is checked, so cancel works with a faulty tag in the field. A problem refuses OK even
// when there is no program to show the message.
bool EchoDialog::Valid(tui::Command command) {
  if (command != tui::kCmOk) return tui::Dialog::Valid(command);
  if (const std::optional<std::string> problem = Problem(CurrentRecord())) {
    if (tui::Program* program = Root())
      tui::MessageBox(*program, *problem, tui::MessageBoxKind::kError, tui::kMessageOk);
    return false;
  }
  return tui::Dialog::Valid(command);
}

bool EditEcho(tui::Program& program, AreaBase& base, const Config& config, FileEcho& echo) {
  auto done = RunEchoDialog(program, base, config, echo);
  if (!done) return false;
  auto& [record, edits] = *done;
  const std::string tag = EchoTagOf(record);
  if (tag != echo.EchoTag) {
    // The echo is out of the base while its tag changes, so the base never holds it under a tag it
    // was not added with. The reference stays good, as ownership of the same object moves out and
    // back.
    std::unique_ptr<FileEcho> taken = base.TakeEcho(echo);
    taken->EchoTag = tag;
    base.AddEcho(std::move(taken));
  }
  Store(echo, record, std::move(edits));
  // OK counts as a change even when the values are the same as before.
  base.Modified = true;
  return true;
}

// The new echo belongs to this function until OK, so on cancel it is destroyed and the base has
// not seen it.
FileEcho* EditNewEcho(tui::Program& program, AreaBase& base, const Config& config, std::string tag) {
  auto echo = std::make_unique<FileEcho>(std::move(tag));
  auto done = RunEchoDialog(program, base, config, *echo);
  if (!done) return nullptr;
  auto& [record, edits] = *done;
  // The tag is final before AddEcho, so no taking out and putting back is needed here.
  echo->EchoTag = EchoTagOf(record);
  Store(*echo, record, std::move(edits));
  return base.AddEcho(std::move(echo));
}

}  // namespace arbolet::ui
