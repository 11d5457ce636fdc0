#pragma once
// The seven sections of the main configuration that are lists of strings
// (DIZ, Archive, Fetch, DefComment, BadStrings, Exclude, Forget), each edited
// in the string-list editor under its own help context and title. A text
// that the file would not give back (a ";" that starts a comment, quotes,
// blanks at the ends, a header, a control character) is refused with its
// reason; empty
// strings, which the file cannot hold, are dropped when the editor closes.
// The configuration is marked modified in every case, cancel included.

#include "config/config.h"
#include "tui/event.h"
#include "tui/program.h"

namespace arbolet::ui {

// True when `command` is one of the seven.
bool IsStringListCommand(tui::Command command);

// Runs the editor of the command's section.
void EditStringListSection(tui::Program& program, Config& config, tui::Command command);

}  // namespace arbolet::ui
