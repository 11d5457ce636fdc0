#pragma once
// File echoes from another program's echo control file, a text file of
// keyword lines (comments from ";", blank lines skipped):
//
//   Area         UTIL.NEW /srv/files/util    an echo: its tag, its directory
//                                            (none: a passthrough echo)
//   ReceiveFrom  2:5020/10 11                links it is received from
//   SendTo       2:5020/12                   links it is sent to
//   Hook         *.zip /usr/local/bin/unpack a hook for arriving files
//
// Every line after an Area line belongs to that echo.

#include <string_view>

#include "filebase/import_counts.h"

namespace arbolet {

class AreaBase;
class Config;
class UserInterface;

// Imports the echoes of the file `path` into `base` (echo_import.h says how
// each echo is added, merged or refused; a refused echo's lines are passed
// over). Addresses are read relative to the node's; a word that is no
// address is logged with text 465 or 466 at level 4, another keyword with
// 467, a line before the first Area line with 464. A hook is added unless
// the echo has it already. Logs and shows text 457 with the name in the
// status box, with a bar over the file, and ends with the counts in the
// log. Raises Error with catalogue text 402 (the name) when the file cannot
// be read; nothing is then changed.
ImportCounts ImportEchoControlFile(const Config& config, AreaBase& base, std::string_view path, UserInterface& ui);

}  // namespace arbolet
