#pragma once
// The box that waits for another copy of the program to give up its busy
// flag: the question, a bar that fills over the waiting time, a button that
// deletes the flag and one that gives up. It ends with OK when the flag is
// gone (at any quiet moment) or deleted, and with cancel when the time is
// up or the sysop gives up. A flag that cannot be deleted is reported and
// the wait goes on.

#include <cstdint>

#include "shell/user_interface.h"
#include "tui/progress_bar.h"
#include "tui/window.h"

namespace arbolet::ui {

class BusyWaitDialog : public tui::Dialog {
 public:
  static constexpr tui::Command kCmDeleteFlag = 200;

  BusyWaitDialog(const BusyWait& wait, std::uint64_t start_ticks);

  tui::ProgressBar* Bar() const { return bar_; }
  void HandleEvent(tui::Event& event) override;

 private:
  void Tick();

  const BusyWait& wait_;
  std::uint64_t start_;
  tui::ProgressBar* bar_;
};

}  // namespace arbolet::ui
