#pragma once
// The import dialogs of the interactive mode: "IMP_AREA" (areas from a
// directory tree), "IMP_ECHO" (file echoes from another program's echo
// control file or from an area manager's echo database) and "IMP_LINKS"
// (links from an area manager's node database). Each asks where from with
// one group of radio buttons, then for the root directory or the file, runs
// the import (filebase/*_import.h) under the status box, and ends with a box
// that gives the counts; a choice that is not built yet says so.
//
// Each returns true when its dialog ended with OK, so that the list the
// sysop came from reloads. Errors of the import itself are reported in an
// error box (ReportError) and end the import; the log window is opened when
// the import logged warnings.

#include "tui/program.h"

namespace arbolet {
class AreaBase;
class Config;
class UserInterface;
}  // namespace arbolet

namespace arbolet::ui {

// The help contexts of the three dialogs.
inline constexpr std::uint16_t kHelpImportAreas = 1016;
inline constexpr std::uint16_t kHelpImportEchoes = 1017;
inline constexpr std::uint16_t kHelpImportLinks = 1018;

// Areas from a directory tree, chosen in the change-directory dialog (the
// current directory is the same afterwards); adds to `base`.
bool RunAreaImport(tui::Program& program, UserInterface& ui, AreaBase& base);

// File echoes from a "*.Ctl" file or from "Fareas.Fix" with its index,
// chosen in the file-open dialog; adds to `base`, links of `config` only.
bool RunEchoImport(tui::Program& program, UserInterface& ui, const Config& config, AreaBase& base);

// Links from "NodeFile.Fix" with its index, chosen in the file-open
// dialog; adds to `config` (marked modified for every link added).
bool RunLinkImport(tui::Program& program, UserInterface& ui, Config& config);

}  // namespace arbolet::ui
