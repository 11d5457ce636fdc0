#pragma once
// What the area and echo lists hand to other parts of the interactive mode:
// browsing the files of an area, and importing areas or echoes from another
// program's files. Whoever opens a list passes them in.

#include <functional>

#include "config/file_area.h"

namespace arbolet::ui {

// Opens the file browser on the area.
using FilesAction = std::function<void(FileArea&)>;
// Runs an import; true when the list is to be read again from the base.
using ImportAction = std::function<bool()>;

}  // namespace arbolet::ui
