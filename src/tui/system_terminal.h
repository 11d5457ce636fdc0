#pragma once
// The terminal of the system the program runs on: the ncursesw one on
// POSIX (curses_terminal.h), the console one on Win32
// (console_terminal_win32.cpp).

#include <memory>

#include "tui/terminal.h"

namespace arbolet::tui {

// Takes the terminal on standard input and output. Raises Error when there
// is none or it cannot be set up.
std::unique_ptr<Terminal> OpenSystemTerminal();

}  // namespace arbolet::tui
