#pragma once
// The user interface of a run without a screen (cron): the status box shows
// nothing, a box that only informs goes to the log, a question takes its
// safe answer (No, or Cancel where there is no No) and logs it, and the
// busy-flag wait still waits and then gives up.

#include "shell/user_interface.h"

namespace arbolet {

class HeadlessUserInterface : public UserInterface {
 public:
  void ShowStatus(std::string_view) override {}
  void StartProgress(std::int64_t) override {}
  void Progress(std::int64_t) override {}
  void CloseStatus() override {}
  MessageResult MessageBox(std::string_view text, MessageKind kind, unsigned buttons) override;
  void ReportError(std::string_view text) override;
  bool WaitForBusyFlag(const BusyWait& wait) override;
  void ShowLogWindow() override {}
  bool IsInteractive() const override { return false; }
};

}  // namespace arbolet
