// Times the toolkit's drawing, for bench/screen.sh: a 132x43 screen with the
// menu bar, the status line and, over the desktop, a window with a list of
// 10,000 entries and its scroll bar. The list is scrolled from the first
// entry to the last, one Down at a time, and back with PgUp. Every key is
// handled and then the whole screen painted and shown, as the program does
// before it waits for the next key (keys that arrive faster are handled
// together and painted once; here none are). It does this on the in-memory
// screen and on the ncursesw screen writing to /dev/null, and prints, for
// each, the keys, the total seconds, the mean and the slowest key in
// milliseconds.
//
//   screen_bench [ENTRIES]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tui/commands.h"
#include "tui/curses_terminal.h"
#include "tui/desktop.h"
#include "tui/list_viewer.h"
#include "tui/memory_terminal.h"
#include "tui/menu_bar.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/status_line.h"
#include "tui/window.h"

namespace {

using namespace arbolet::tui;

struct Figures {
  int keys = 0;
  double total = 0;
  double slowest = 0;
};

Figures Scroll(Terminal& terminal, int entries) {
  Program program(terminal);
  const Point size = program.Size();
  program.SetMenuBar(std::make_unique<MenuBar>(
      Rect(0, 0, size.x, 1),
      Menu{MakeSubmenu("~F~ile", {MakeItem("E~x~it", kCmQuit)}), MakeSubmenu("~W~indow", {MakeItem("~T~ile", kCmTile)})}));
  program.SetStatusLine(std::make_unique<StatusLine>(
      Rect(0, size.y - 1, size.x, size.y),
      std::vector<StatusDefinition>{{0, 0xFFFF, {{"~F1~ Help", kKeyF1, kCmHelp}, {"~Alt-X~ Exit", kKeyAlt | 'X', kCmQuit}}}}));
  std::vector<std::string> items;
  for (int i = 0; i < entries; ++i)
    items.push_back("FILE" + std::to_string(i) + ".ZIP   " + std::to_string(1000 + i * 7) + "  description of file " +
                    std::to_string(i));
  Desktop& desktop = *program.GetDesktop();
  auto window = std::make_unique<Window>(desktop.Extent(), "Files", 1);
  ScrollBar* bar = window->StandardScrollBar(true);
  ListBox* list = window->Insert(std::make_unique<ListBox>(window->Extent().Grown(-1, -1), 1, bar));
  list->NewList(&items);
  desktop.Insert(std::move(window));
  program.Render();

  std::vector<KeyCode> keys(static_cast<std::size_t>(entries - 1), kKeyDown);
  const int pages = entries / std::max(1, list->Size().y) + 1;
  keys.insert(keys.end(), static_cast<std::size_t>(pages), kKeyPageUp);
  Figures figures;
  for (KeyCode key : keys) {
    const auto start = std::chrono::steady_clock::now();
    program.Post(Event::Key(key));
    Event event;
    program.GetEvent(event);
    program.HandleEvent(event);
    program.Render();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.total += seconds;
    figures.slowest = std::max(figures.slowest, seconds);
    ++figures.keys;
  }
  if (list->Focused() != 0) std::fprintf(stderr, "the list did not come back to its top\n");
  return figures;
}

void Print(const char* screen, const Figures& f) {
  std::printf("%-22s %6d keys  %8.3f s  mean %7.3f ms  slowest %7.3f ms\n", screen, f.keys, f.total,
              1000 * f.total / f.keys, 1000 * f.slowest);
}

}  // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 10000;
  MemoryTerminal memory(132, 43);
  Print("in-memory screen", Scroll(memory, entries));
  std::FILE* output = std::fopen("/dev/null", "w");
  std::FILE* input = std::fopen("/dev/null", "r");
  if (!output || !input) return 1;
  {
    // ncursesw takes the size from LINES and COLUMNS when it has no
    // terminal to ask.
    setenv("LINES", "43", 1);
    setenv("COLUMNS", "132", 1);
    CursesTerminal curses(output, input, "xterm-256color");
    Print("ncursesw to /dev/null", Scroll(curses, entries));
  }
  std::fclose(output);
  std::fclose(input);
  return 0;
}
