#pragma once
// The echo picker (resource "SELECT_ECHO"): the sysop picks one file echo
// of the area base, for instance the echo a file is hatched into.

#include "config/area_base.h"
#include "tui/program.h"
#include "ui/collection_picker.h"

namespace arbolet::ui {

// A list of the base's echoes by EchoTag, in the base's order.
using EchoPickList = CollectionPickList<FileEcho, &FileEcho::EchoTag>;

// Loads "SELECT_ECHO" (help context 1014) and runs it on the base's echoes
// with `current` focused (the first when null). The echo chosen with OK,
// or null.
FileEcho* PickEcho(tui::Program& program, const AreaBase& base, const FileEcho* current);

}  // namespace arbolet::ui
