/*
 * Copies the log's kept lines into a scroller, then registers the window as the log's listener, so
 * that later lines arrive through LineKept until Close or the destructor unregisters it.
 */
#include "ui/log_window.h"

#include "tui/commands.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"

namespace arbolet::ui {

LogWindow::LogWindow(const tui::Rect& bounds, Log& log, std::string title)
    : tui::Window(bounds, std::move(title), kNoNumber), log_(log) {
  SetGrowMode(tui::kGrowLoY | tui::kGrowHiX | tui::kGrowHiY);
  tui::ScrollBar* vertical = StandardScrollBar(true);
  tui::ScrollBar* horizontal = StandardScrollBar(false);
  lines_ = Insert(std::make_unique<tui::TextScroller>(Extent().Grown(-1, -1), horizontal, vertical));
  for (const std::string& line : log.KeptLines()) lines_->AddLine(line);
  // Registered last, once lines_ is set, because LineKept writes through that pointer.
  log_.SetListener(this);
}

LogWindow::~LogWindow() { log_.SetListener(nullptr); }

void LogWindow::LineKept(const std::string& line) {
  lines_->AddLine(line);
  // The log writes while long steps run without an event loop.
  if (tui::Program* program = Root()) program->Render();
}

void LogWindow::Close() {
  // A refused close leaves the listener and the level as they were.
  if (!Valid(tui::kCmClose)) return;
  log_.SetListener(nullptr);
  log_.ResetMaxLevel();
  tui::Window::Close();
}

}  // namespace arbolet::ui
