#pragma once
// The area picker (resource "SELECT_AREA"): the sysop picks one file area
// of the area base, for instance the area a file moves to.

#include "config/area_base.h"
#include "tui/program.h"
#include "ui/collection_picker.h"

namespace arbolet::ui {

// A list of the base's areas by Name.
using AreaPickList = CollectionPickList<FileArea, &FileArea::Name>;

// Loads "SELECT_AREA" (help context 1001) and runs it on the base's areas,
// starting at the first. The area chosen with OK, or null.
FileArea* PickArea(tui::Program& program, AreaBase& base);

}  // namespace arbolet::ui
