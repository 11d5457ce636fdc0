#pragma once
// Choosing another area control file (FileAreaCtl): the file-open dialog on
// "*.Ctl". The areas in memory belong to the file they came from, so they
// are saved to that file (after the question of catalogue text 825, when
// they changed) before the configuration names the new one; the next editor
// then loads the new file. A base that cannot be saved stays loaded and the
// choice is not made, so nothing is lost.

#include <string>

#include "config/config.h"
#include "tui/program.h"

namespace arbolet::ui {

// Switches to the file `name` (a name without a directory is one of the
// program directory): the loaded base is saved and closed first. False, with
// the configuration as it was, when the name does not do (reported), the
// sysop cancelled the question, or the old base could not be written
// (reported).
bool SwitchAreaFile(Config& config, const std::string& name);

// The file-open dialog, then SwitchAreaFile.
bool ChooseAreaFile(tui::Program& program, Config& config);

}  // namespace arbolet::ui
