/*
 * Puts a program on a terminal held in memory, so that tests can feed it events and read back the
 * resulting screen as text. TestScreen owns both, and AddBars adds the bars through which key
 * presses become commands. RecordingView appends one line for each event it accepts to a log that
 * the test owns, so several views can share a log and show their order of delivery.
 */
#include "tui/tui_test_support.h"

#include "tui/commands.h"
#include "tui/group.h"
#include "tui/menu_bar.h"
#include "tui/status_line.h"

namespace arbolet::tui::testing {

// The program keeps working on this terminal, so the terminal is declared first: it is built
// before the program and destroyed after it.
TestScreen::TestScreen(int width, int height) : terminal(width, height), program(terminal) {}

// The bar positions are fixed for the default screen of 80 by 25.
void TestScreen::AddBars() {
  Menu menu = {
      MakeSubmenu("~F~ile", {MakeItem("~N~ew", 100, kKeyF2), MakeSeparator(), MakeItem("E~x~it", kCmQuit, kKeyAlt | 'X')}),
      MakeSubmenu("~W~indow", {MakeItem("~T~ile", kCmTile), MakeItem("~C~lose", kCmClose, kKeyAlt | kKeyF3)}),
  };
  program.SetMenuBar(std::make_unique<MenuBar>(Rect(0, 0, 80, 1), std::move(menu)));
  std::vector<StatusItem> items = {{"~F1~ Help", kKeyF1, kCmHelp}, {"~Alt-X~ Exit", kKeyAlt | 'X', kCmQuit}};
  for (const StatusItem& item : StandardStatusKeys()) items.push_back(item);
  program.SetStatusLine(std::make_unique<StatusLine>(Rect(0, 24, 80, 25), std::vector<StatusDefinition>{{0, 0xFFFF, items}}));
}

RecordingView::RecordingView(const Rect& bounds, std::string name, std::vector<std::string>& log, bool clears)
    : View(bounds), name_(std::move(name)), log_(log), clears_(clears) {
  SetOption(kOptionSelectable, true);
}

// The base handler is not called, so a mouse press does not focus this view. A command 100 in the
// focused phase logs as "a:command:100:focused" for a view named a; without an owner the phase
// stays empty.
void RecordingView::HandleEvent(Event& event) {
  std::string phase;
  if (Owner()) {
    switch (Owner()->CurrentPhase()) {
      case Phase::kPreProcess: phase = "pre"; break;
      case Phase::kFocused: phase = "focused"; break;
      case Phase::kPostProcess: phase = "post"; break;
    }
  }
  std::string kind;
  switch (event.what) {
    case kEventKeyDown: kind = "key"; break;
    case kEventCommand: kind = "command:" + std::to_string(event.message.command); break;
    case kEventBroadcast: kind = "broadcast:" + std::to_string(event.message.command); break;
    case kEventMouseDown: kind = "mousedown"; break;
    default: kind = "other"; break;
  }
  if (event.what == kEventBroadcast && event.message.command != 1000) return;  // only test broadcasts
  log_.push_back(name_ + ":" + kind + ":" + phase);
  if (clears_) ClearEvent(event);
}

std::string ScreenText(const ScreenBuffer& screen, const Rect& area) {
  std::string text;
  for (int y = area.a.y; y < area.b.y; ++y) {
    if (y > area.a.y) text += '\n';
    text += screen.Text(area.a.x, y, area.Width());
  }
  return text;
}

}  // namespace arbolet::tui::testing
