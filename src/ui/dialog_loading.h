#pragma once
// Dialogs of the resource file and the program's own dialog classes. A
// dialog is designed in the resource file with the toolkit's controls; the
// program takes it over with its own dialog class (AdoptDialog) and swaps
// the controls that the resource marks as placeholders (option 0x8000) for
// its own (ReplacePlaceholder), in the order the resource lists them.

#include <cstdint>
#include <memory>
#include <string_view>

#include "tui/menu_bar.h"
#include "tui/program.h"
#include "tui/view.h"
#include "tui/window.h"

namespace arbolet::ui {

// The dialog stored under `name`, with its help context set. A missing
// dialog stops the path as every missing resource does (Abort, after the
// fatal line); a layout that does not read raises Error with catalogue text
// 1227 (the name, the line, the reason).
std::unique_ptr<tui::Dialog> LoadDialog(std::string_view name, std::uint16_t help_context);

// The menu bar stored under `name`, as wide as `width`.
std::unique_ptr<tui::MenuBar> LoadMenuBar(std::string_view name, int width);

// Makes `own` (constructed with empty bounds and title) into `loaded`: its
// own frame goes, it takes over everything `loaded` holds, and `loaded` is
// destroyed empty.
template <typename T>
std::unique_ptr<T> AdoptDialog(std::unique_ptr<T> own, std::unique_ptr<tui::Dialog> loaded) {
  own->AdoptFrom(*loaded);
  loaded.reset();
  return own;
}

// Puts `replacement` in the place of the dialog's first placeholder: the
// place in the order, origin, size and help context, the labels (and input
// histories) linked to it, what a control of the placeholder's kind carries
// (a list's scroll bars and columns, a button's title, command and flags, a
// cluster's value, selection and items, an input line's text, length and
// positions, a text's text or format), and the focus. Returns the
// replacement, or null when no placeholder is left (the replacement is then
// destroyed).
tui::View* ReplacePlaceholderView(std::unique_ptr<tui::View> replacement, tui::Dialog& dialog);

template <typename T>
T* ReplacePlaceholder(std::unique_ptr<T> replacement, tui::Dialog& dialog) {
  return static_cast<T*>(ReplacePlaceholderView(std::move(replacement), dialog));
}

// The number of placeholders a dialog still has.
int CountPlaceholders(const tui::Dialog& dialog);

// Runs the dialog modally on the program's desktop: sets its data from the
// record when one is given, and unless it ended with cancel reads the data
// back; destroys it; returns the command that ended it (OK is 10, cancel 11).
tui::Command ExecuteDialog(tui::Program& program, std::unique_ptr<tui::Dialog> dialog, tui::Record record = {});

}  // namespace arbolet::ui
