/*
 * Answers the shell's requests for status, messages and waiting with views on the program's
 * screen. The status box is not remembered in a field: progress and closing look it up among the
 * program's subviews, so they do nothing when none is shown. Message kinds, buttons and answers
 * are translated between the shell's values and those of the screen library. Changes made outside
 * a modal run are rendered at once so that they show while the caller is still working.
 */
#include "ui/screen_user_interface.h"

#include "config/config.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/message_box.h"
#include "ui/busy_wait_dialog.h"
#include "ui/log_window.h"
#include "ui/status_box.h"

namespace arbolet::ui {

namespace {

tui::MessageBoxKind KindOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::kWarning: return tui::MessageBoxKind::kWarning;
    case MessageKind::kError: return tui::MessageBoxKind::kError;
    case MessageKind::kInformation: return tui::MessageBoxKind::kInformation;
    case MessageKind::kConfirmation: return tui::MessageBoxKind::kConfirmation;
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return tui::MessageBoxKind::kInformation;
}

unsigned ButtonsOf(unsigned buttons) {
  unsigned out = 0;
  if (buttons & kButtonYes) out |= tui::kMessageYes;
  if (buttons & kButtonNo) out |= tui::kMessageNo;
  if (buttons & kButtonOk) out |= tui::kMessageOk;
  if (buttons & kButtonCancel) out |= tui::kMessageCancel;
  return out;
}

}  // namespace

ScreenUserInterface::ScreenUserInterface(tui::Program& program) : program_(program) {}

StatusBox* ScreenUserInterface::FindStatusBox() const {
  for (const auto& view : program_.Subviews())
    if (auto* box = dynamic_cast<StatusBox*>(view.get())) return box;
  return nullptr;
}

void ScreenUserInterface::ShowStatus(std::string_view text) {
  const tui::Point size = program_.Size();
  // The box takes the bottom row: on an 80 by 25 screen it is Rect(0, 24, 80, 25).
  program_.Insert(std::make_unique<StatusBox>(tui::Rect(0, size.y - 1, size.x, size.y), " " + std::string(text)));
  program_.Render();
}

void ScreenUserInterface::StartProgress(std::int64_t total) {
  if (StatusBox* box = FindStatusBox()) {
    box->StartProgress(total);
    program_.Render();
  }
}

void ScreenUserInterface::Progress(std::int64_t position) {
  // Renders only when the box reports that this position calls for it, which spares redrawing on
  // each call.
  if (StatusBox* box = FindStatusBox(); box && box->Progress(position)) program_.Render();
}

void ScreenUserInterface::CloseStatus() {
  if (StatusBox* box = FindStatusBox()) {
    program_.Remove(box);
    program_.Render();
  }
}

MessageResult ScreenUserInterface::MessageBox(std::string_view text, MessageKind kind, unsigned buttons) {
  switch (tui::MessageBox(program_, text, KindOf(kind), ButtonsOf(buttons))) {
    case tui::kCmYes: return MessageResult::kYes;
    case tui::kCmNo: return MessageResult::kNo;
    case tui::kCmOk: return MessageResult::kOk;
    default:
      // Esc on a box without Cancel gives its safe answer.
      if (buttons & kButtonCancel) return MessageResult::kCancel;
      if (buttons & kButtonNo) return MessageResult::kNo;
      return MessageResult::kOk;
  }
}

void ScreenUserInterface::ReportError(std::string_view text) {
  const Config* config = CurrentConfig();
  // A batch run must not stop for an answer, so it gets no box; without a configuration the box is
  // shown. The log line is written either way, after the box has closed.
  if (!config || !config->Batch) tui::MessageBox(program_, text, tui::MessageBoxKind::kError, tui::kMessageOk);
  LogLine(text, 5);
}

bool ScreenUserInterface::WaitForBusyFlag(const BusyWait& wait) {
  auto dialog = std::make_unique<BusyWaitDialog>(wait, program_.Ticks());
  // Any ending other than OK counts as not having obtained the flag.
  return program_.ExecuteDialog(dialog) == tui::kCmOk;
}

void ScreenUserInterface::ShowLogWindow() {
  Log* log = CurrentLog();
  if (!log) return;
  tui::Desktop& desktop = *program_.GetDesktop();
  for (const auto& view : desktop.Subviews()) {
    if (auto* window = dynamic_cast<LogWindow*>(view.get())) {
      // One log window is enough: an open one is brought forward instead of adding a second.
      window->Select();
      return;
    }
  }
  const tui::Point size = desktop.Size();
  // Ten rows at the bottom of the desktop, or all of it when it is lower: with 23 rows the window
  // covers 13 to 22.
  const int height = std::min(10, size.y);
  desktop.Insert(std::make_unique<LogWindow>(tui::Rect(0, size.y - height, size.x, size.y), *log, GetText(900)));
  program_.Render();
}

}  // namespace arbolet::ui
