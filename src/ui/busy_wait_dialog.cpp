/*
 * An idle broadcast drives the wait: HandleEvent calls Tick, which moves the bar and ends the
 * modal run once the flag has gone or the time is up. The delete command ends it too when
 * DeleteFlag reports success. The BusyWait is held by reference, so it must outlive the dialog.
 */
#include "ui/busy_wait_dialog.h"

#include "tui/button.h"
#include "tui/commands.h"
#include "tui/message_box.h"
#include "tui/program.h"
#include "tui/static_text.h"

namespace arbolet::ui {

BusyWaitDialog::BusyWaitDialog(const BusyWait& wait, std::uint64_t start_ticks)
    : tui::Dialog(tui::Rect(0, 0, 56, 12), wait.Title), wait_(wait), start_(start_ticks) {
  SetOptions(Options() | tui::kOptionCentered);
  SetFlags(tui::kWindowMove);
  Insert(std::make_unique<tui::StaticText>(tui::Rect(3, 2, 53, 6), wait.Body));
  bar_ = Insert(std::make_unique<tui::ProgressBar>(tui::Rect(3, 7, 53, 8), static_cast<std::int64_t>(wait.Seconds)));
  Insert(std::make_unique<tui::Button>(tui::Rect(3, 9, 27, 11), wait.DeleteButton, kCmDeleteFlag, tui::kButtonNormal));
  Insert(std::make_unique<tui::Button>(tui::Rect(30, 9, 53, 11), wait.CancelButton, tui::kCmCancel,
                                       tui::kButtonIsDefault));
}

void BusyWaitDialog::Tick() {
  tui::Program* program = Root();
  if (!program) return;
  // The start value must come from the same counter as Ticks. A start of 5000 and a count of 7900
  // give 2 whole seconds.
  const std::uint64_t elapsed = (program->Ticks() - start_) / 1000;
  bar_->SetPosition(static_cast<std::int64_t>(elapsed));
  // The flag is tested before the time, so one that disappears at the last moment still ends with
  // OK.
  if (wait_.FlagGone && wait_.FlagGone())
    EndModal(tui::kCmOk);
  else if (elapsed >= static_cast<std::uint64_t>(wait_.Seconds))
    EndModal(tui::kCmCancel);
}

void BusyWaitDialog::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  if (event.what == tui::kEventBroadcast && event.message.command == tui::kCmIdle) {
    Tick();
  } else if (event.what == tui::kEventCommand && event.message.command == kCmDeleteFlag) {
    ClearEvent(event);
    if (wait_.DeleteFlag && wait_.DeleteFlag()) {
      EndModal(tui::kCmOk);
    } else if (tui::Program* program = Root()) {
      tui::MessageBox(*program, wait_.DeleteFailedText, tui::MessageBoxKind::kError, tui::kMessageOk);
    }
  }
}

}  // namespace arbolet::ui
