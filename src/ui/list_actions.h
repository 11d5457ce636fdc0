#pragma once
// What the area and echo lists hand to other parts of the interactive mode:
// browsing the files of an area, and importing areas or echoes from another
// program's files. Whoever opens a list passes them in.

#include <functional>

#include "config/file_area.h"

namespace arbolet::ui {

// Opens the file browser on the area.
using BrowseArea = std::function<void(FileArea&)>;
// Runs an import; true when it changed the area base.
using RunImport = std::function<bool()>;

}  // namespace arbolet::ui
