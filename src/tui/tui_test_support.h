#pragma once
// Test support for the toolkit: a program on an in-memory terminal, with a
// menu bar and status line when asked for, and a view that records the
// events it receives.

#include <memory>
#include <string>
#include <vector>

#include "tui/event.h"
#include "tui/memory_terminal.h"
#include "tui/program.h"
#include "tui/view.h"

namespace arbolet::tui::testing {

struct TestScreen {
  explicit TestScreen(int width = 80, int height = 25);
  // A menu bar with one title ("~F~ile": New, a separator, Exit) and a
  // status line with "~F1~ Help" and the standard keys.
  void AddBars();

  MemoryTerminal terminal;
  Program program;
};

// Records every event as "<name>:<kind>[:<detail>]" into a shared log.
class RecordingView : public View {
 public:
  RecordingView(const Rect& bounds, std::string name, std::vector<std::string>& log, bool clears = false);
  void HandleEvent(Event& event) override;

 private:
  std::string name_;
  std::vector<std::string>& log_;
  bool clears_;
};

// The characters of a screen area, rows joined with '\n'.
std::string ScreenText(const ScreenBuffer& screen, const Rect& area);

}  // namespace arbolet::tui::testing
