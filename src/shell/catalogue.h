#pragma once
// The message catalogue: every text the program shows, logs or replies with
// is taken by number from the resource file arbolet.Res (CP866), which also
// holds the named menu and dialog layouts of the interactive mode. It stays
// open for the whole run; a missing file or text stops the path that needs
// it with the silent Abort after printing what is missing.

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/format.h"

namespace arbolet {

// Opens the resource file (its layout: shell/resource_file.h), loads its
// string list "STRLIST" and layouts, and keeps them until CloseCatalogue or
// the next OpenCatalogue. When the file cannot be read, prints
// "! Fatal error: can't open resource file" to standard output and raises
// Abort; a malformed file prints "! Fatal error: bad resource file <path>
// (<line>): <reason>" and raises Abort. Either way the catalogue is closed.
void OpenCatalogue(std::string_view resource_path);
void CloseCatalogue();
bool CatalogueIsOpen();

// The text of `number`; never empty. The reference, like GetResource's,
// stays valid until the catalogue is closed or opened again. A missing or empty text prints
// "Fatal error: no string resource, id=<number>" and raises Abort.
const std::string& GetText(int number);

// GetText(number) formatted with `args` (FormatError for a catalogue text
// whose placeholders do not fit its arguments).
std::string FormatText(int number, std::initializer_list<FormatArg> args);

// The named layout ("MAIN_MENU", ...) as it stands in the resource file.
// A missing name prints "Fatal error: no resource, name=<name>" and raises
// Abort.
const std::string& GetResource(std::string_view name);

}  // namespace arbolet
