#pragma once
// The user interface of a run at a terminal: the status box over the status
// line with its progress bar, message boxes, the error report (a box in an
// interactive run, the log always), the busy-flag wait box and the log
// window, all on the application's screen.

#include "shell/user_interface.h"
#include "tui/program.h"

namespace arbolet::ui {

class StatusBox;

class ScreenUserInterface : public UserInterface {
 public:
  explicit ScreenUserInterface(tui::Program& program);

  void ShowStatus(std::string_view text) override;
  void StartProgress(std::int64_t total) override;
  void Progress(std::int64_t position) override;
  void CloseStatus() override;
  MessageResult MessageBox(std::string_view text, MessageKind kind, unsigned buttons) override;
  void ReportError(std::string_view text) override;
  bool WaitForBusyFlag(const BusyWait& wait) override;
  void ShowLogWindow() override;
  bool IsInteractive() const override { return true; }

 private:
  // The status box the program shows, found among its views.
  StatusBox* FindStatusBox() const;

  tui::Program& program_;
};

}  // namespace arbolet::ui
