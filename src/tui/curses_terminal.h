#pragma once
// The real terminal, through ncursesw: the screen buffer drawn with the
// locale's characters (Unicode glyphs in a UTF-8 terminal, the locale's
// own set otherwise, an ASCII stand-in where that set lacks one), the
// sixteen PC colours on whatever the terminal offers, keys with their
// modifiers, the mouse (presses, releases, motion, the wheel) and changes
// of size. Only this file of the toolkit includes ncurses.

#include <cstdio>
#include <memory>

#include "tui/terminal.h"

namespace arbolet::tui {

class CursesTerminal : public Terminal {
 public:
  // Takes the terminal on standard input and output. Raises Error when the
  // terminal cannot be set up (no terminal, an unknown TERM).
  CursesTerminal();
  // A terminal of the given type on other streams (the drawing benchmark
  // writes to /dev/null). The streams must outlive the terminal.
  CursesTerminal(std::FILE* output, std::FILE* input, const char* type);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  Point Size() const override;
  void Show(const ScreenBuffer& screen) override;
  std::optional<Event> Read(int timeout_ms) override;
  std::uint64_t Ticks() override;
  void Sleep(int milliseconds) override;
  void Suspend() override;
  void Resume() override;

 private:
  void Open(std::FILE* output, std::FILE* input, const char* type);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace arbolet::tui
