#pragma once
// The log window: the kept lines of the log (level 2 and above) in a
// window as wide as the desktop and ten rows tall at its bottom, titled by
// catalogue text 900. Each new kept line joins it, and the view moves to
// the left edge and the last line. Closing the window resets the log's
// highest level, so that later warnings open it again.

#include <string>

#include "shell/log.h"
#include "tui/scroller.h"
#include "tui/window.h"

namespace arbolet::ui {

class LogWindow : public tui::Window, public LogListener {
 public:
  // Shows the log's kept lines and follows the log until it closes.
  LogWindow(const tui::Rect& bounds, Log& log, std::string title);
  ~LogWindow() override;

  tui::TextScroller* Lines() const { return lines_; }
  void LineKept(const std::string& line) override;
  void Close() override;

 private:
  Log& log_;
  tui::TextScroller* lines_;
};

}  // namespace arbolet::ui
