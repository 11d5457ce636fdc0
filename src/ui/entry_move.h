#pragma once
// Moving a listed file with its entry from one file area to another, as
// the file-area browser does it.

#include <cstddef>

#include "config/config.h"
#include "config/file_area.h"

namespace arbolet::ui {

// Moves the file entry at `index` of `source`'s list, and its file unless
// it is missing, into `target`'s first directory and list, then writes
// both lists. Refuses, raising Error before anything is changed:
// - the area itself as target (catalogue text 203);
// - under ReadOnly, where neither list could be written (1264);
// - a list of either area that did not load whole: written, it would lose
//   the lines after its bad line (1263);
// - a target without a list file (801), a target list that has an entry of that name (204), a target without a
//   directory (805), a file of that name (in any letter case) in the
//   target's directory (1265).
// Logs text 205 before the file moves. A file found in none of the
// source's directories gives 206, a move that fails 207 with the target
// path; the entry then stays where it was. An error of a list write goes to
// the caller.
void MoveEntry(const Config& config, FileArea& source, std::size_t index, FileArea& target);

}  // namespace arbolet::ui
