#pragma once
// Showing a listed file with the viewer that the configuration's Viewer
// list names for it.

#include "config/config.h"
#include "config/file_area.h"
#include "tui/program.h"

namespace arbolet::ui {

// Runs the viewer of the first Viewer line whose mask matches the entry's
// name, with the screen given back to the terminal while it runs. The
// file's full path is an argument of its own after the line's options,
// whatever blanks or quotes it holds. No viewer for the name: catalogue
// text 212 in a box; a file found in no directory of the area: text 206
// as an error; a viewer that cannot be started: text 211 with the negated
// result as an error. Nothing for a comment or a missing file.
void ViewEntry(tui::Program& program, const Config& config, const FileArea& area, FileEntry& entry);

}  // namespace arbolet::ui
