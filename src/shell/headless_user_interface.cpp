/*
 * Holds the process-wide user interface and answers for an operator who is not there. Messages and
 * the answers given to them go through LogLine, so they are dropped while no log is current.
 */
#include "shell/headless_user_interface.h"

#include <chrono>
#include <memory>
#include <thread>

#include "platform/clock.h"
#include "shell/log.h"
#include "text/cp866_literal.h"

namespace arbolet {

namespace {

std::unique_ptr<UserInterface> g_ui;

// Questions and information share level 3, which Log does not count as a warning.
int LevelOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::kError: return 5;
    case MessageKind::kWarning: return 4;
    default: return 3;
  }
}

}  // namespace

// Replacing the interface destroys the old one and ends references obtained here; after a null,
// the next call creates a headless one.
UserInterface& UI() {
  if (!g_ui) g_ui = std::make_unique<HeadlessUserInterface>();
  return *g_ui;
}

void SetUserInterface(std::unique_ptr<UserInterface> ui) { g_ui = std::move(ui); }

// No is tested before Cancel, so a Yes/No/Cancel box returns kNo.
MessageResult HeadlessUserInterface::MessageBox(std::string_view text, MessageKind kind, unsigned buttons) {
  LogLine(text, LevelOf(kind));
  if (buttons & kButtonNo) {
    LogLine("Нет (ответ без оператора)"_oem, 2);
    return MessageResult::kNo;
  }
  if (buttons & kButtonCancel) {
    LogLine("Отмена (ответ без оператора)"_oem, 2);
    return MessageResult::kCancel;
  }
  return buttons & kButtonYes ? MessageResult::kYes : MessageResult::kOk;
}

void HeadlessUserInterface::ReportError(std::string_view text) { LogLine(text, 5); }

bool HeadlessUserInterface::WaitForBusyFlag(const BusyWait& wait) {
  const std::uint64_t start = platform::TickCount();
  const std::uint64_t limit = static_cast<std::uint64_t>(wait.Seconds) * 1000;
  while (platform::TickCount() - start < limit) {
    if (wait.FlagGone && wait.FlagGone()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Catches a flag that vanished during the last sleep, and is the only check when Seconds is 0.
  return wait.FlagGone && wait.FlagGone();
}

}  // namespace arbolet
